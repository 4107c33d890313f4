/*
 * Turns a sound buffer into the bytes of a WAV file and writes them to disk. EncodeWav builds the
 * whole file in memory, header first and then the quantised samples, using the small Put helpers
 * to fix the byte order. WriteWav checks that the buffer fits the format before it encodes, and
 * opens the file only once the bytes are ready.
 */
#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

namespace synth {
namespace {

constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint16_t kBytesPerFrame = kChannels * kBitsPerSample / 8;

// RIFF is little-endian whatever the host is.
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  // Low byte first: 0x1234 is stored as 34 12.
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
}

// The array type accepts exactly four characters plus the terminator, so a tag of the wrong length
// does not compile. The terminator is not copied.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

// Scaling by 32767 on both sides keeps the range symmetric, so -1 gives -32767 and -32768 is not
// used. Halves round away from zero: 0.5 becomes 16383.5 and then 16384.
std::int16_t Quantise(float x) {
  const double clamped = std::clamp(static_cast<double>(x), -1.0, 1.0);
  return static_cast<std::int16_t>(std::lround(clamped * std::numeric_limits<std::int16_t>::max()));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const SoundBuffer& sound) {
  // The cast relies on the data fitting in 32 bits, which WriteWav checks before it calls.
  const auto dataBytes = static_cast<std::uint32_t>(sound.samples.size() * kBytesPerFrame);
  const auto rate = static_cast<std::uint32_t>(sound.sampleRate);
  std::vector<std::uint8_t> out;
  out.reserve(kWavHeaderSize + dataBytes);
  PutTag(out, "RIFF");
  // RIFF size counts everything after this field; 16-bit frames keep the data even, so no pad byte.
  PutU32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);  // integer PCM
  PutU16(out, kChannels);
  PutU32(out, rate);
  PutU32(out, rate * kBytesPerFrame);
  PutU16(out, kBytesPerFrame);
  PutU16(out, kBitsPerSample);
  PutTag(out, "data");
  PutU32(out, dataBytes);
  // The cast keeps the two's complement bits, so -32767 goes out as 0x8001, bytes 01 80.
  for (float x : sound.samples) PutU16(out, static_cast<std::uint16_t>(Quantise(x)));
  return out;
}

bool WriteWav(const std::filesystem::path& path, const SoundBuffer& sound, std::string& error) {
  // Both refusals come before the file is opened, so a rejected sound neither creates a file nor
  // truncates an existing one.
  if (sound.sampleRate <= 0 || sound.samples.empty()) {
    error = "nothing to write for " + path.string();
    return false;
  }
  // A data chunk over 4 GiB cannot be described by the 32-bit RIFF sizes.
  if (sound.samples.size() > (std::numeric_limits<std::uint32_t>::max() - kWavHeaderSize) / kBytesPerFrame) {
    error = "too long for a WAV file: " + path.string();
    return false;
  }
  const std::vector<std::uint8_t> bytes = EncodeWav(sound);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    error = "cannot open " + path.string() + " for writing";
    return false;
  }
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, and a failure there shows in the stream state tested next.
  // Left to the destructor, it would go unnoticed.
  file.close();
  if (!file) {
    error = "failed while writing " + path.string();
    return false;
  }
  return true;
}

}  // namespace synth
