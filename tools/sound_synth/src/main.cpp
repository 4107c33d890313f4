// sound_synth OUTPUT_DIR: writes every sound of the game as a WAV file into OUTPUT_DIR.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "signal_stats.h"
#include "sound_catalog.h"
#include "wav_file.h"

// Renders each catalog entry in turn, writes it under the output directory and prints one line of
// measurements for it. A failed write is reported and counted but does not stop the remaining
// sounds. The exit code is 2 for wrong usage, 1 when the directory or a file could not be written,
// and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argc > 0 ? argv[0] : "sound_synth");
    return 2;
  }
  const std::filesystem::path outputDir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(outputDir, ec);
  if (ec) {
    std::fprintf(stderr, "sound_synth: cannot create %s: %s\n", outputDir.string().c_str(), ec.message().c_str());
    return 1;
  }
  int failures = 0;
  for (const synth::SoundEntry& entry : synth::SoundCatalog()) {
    const synth::SoundBuffer sound = entry.synthesise();
    const std::filesystem::path path = outputDir / std::string(entry.fileName);
    std::string error;
    if (!synth::WriteWav(path, sound, error)) {
      std::fprintf(stderr, "sound_synth: %s\n", error.c_str());
      ++failures;
      continue;
    }
    // Measured from the samples in memory, and reached only after a successful write.
    const synth::SignalStats stats = synth::MeasureSignal(sound.samples);
    std::printf("%-24s %6.2f s %5d Hz  peak %6.1f dBFS  rms %6.1f dBFS  dc %+.1e  seam step %.4f\n",
                std::string(entry.fileName).c_str(), sound.Duration(), sound.sampleRate, synth::ToDecibels(stats.peak),
                synth::ToDecibels(stats.rms), stats.mean, stats.seamStep);
  }
  return failures == 0 ? 0 : 1;
}
