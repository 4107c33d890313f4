// Reads back the 16-bit mono WAV layout the tool writes, checking every header field on the way.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace synth_test {

// The samples stay as raw 16-bit integers, so tests can compare them exactly with no rounding on
// the way back.
struct DecodedWav {
  std::uint32_t sampleRate = 0;
  std::vector<std::int16_t> samples;
};

// The caller must ensure four bytes from `at`. The top byte is widened to unsigned before the
// shift, since a set high bit would otherwise land in the sign bit of an int.
inline std::uint32_t ReadU32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

inline std::uint16_t ReadU16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Compares four bytes and ignores the terminator, which the file does not contain.
inline bool TagAt(const std::vector<std::uint8_t>& b, std::size_t at, const char* tag) {
  return std::memcmp(b.data() + at, tag, 4) == 0;
}

// Empty when anything about the layout is off; `why` then says what.
inline std::optional<DecodedWav> DecodeWav(const std::vector<std::uint8_t>& b, std::string& why) {
  // Has to come first: the checks below read up to offset 43 without testing the size. The comma
  // expression sets `why` and then returns the empty result.
  if (b.size() < 44) return why = "shorter than a header", std::nullopt;
  if (!TagAt(b, 0, "RIFF") || !TagAt(b, 8, "WAVE") || !TagAt(b, 12, "fmt ") || !TagAt(b, 36, "data")) {
    return why = "chunk tags", std::nullopt;
  }
  if (ReadU32(b, 4) != b.size() - 8) return why = "RIFF size", std::nullopt;
  if (ReadU32(b, 16) != 16 || ReadU16(b, 20) != 1) return why = "not plain PCM", std::nullopt;
  if (ReadU16(b, 22) != 1 || ReadU16(b, 34) != 16) return why = "not 16-bit mono", std::nullopt;
  DecodedWav wav;
  wav.sampleRate = ReadU32(b, 24);
  if (ReadU32(b, 28) != wav.sampleRate * 2 || ReadU16(b, 32) != 2)
    return why = "byte rate or block align", std::nullopt;
  const std::uint32_t dataBytes = ReadU32(b, 40);
  // Nothing may follow the samples, so an extra chunk or a truncated file is rejected.
  if (dataBytes != b.size() - 44) return why = "data size", std::nullopt;
  for (std::size_t at = 44; at + 1 < b.size(); at += 2)
    wav.samples.push_back(static_cast<std::int16_t>(ReadU16(b, at)));
  return wav;
}

}  // namespace synth_test
