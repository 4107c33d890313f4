// 16-bit PCM mono RIFF/WAVE files, the format the game's mixer loads directly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "sound_buffer.h"

namespace synth {

inline constexpr std::size_t kWavHeaderSize = 44;

// Samples beyond [-1, 1] are clamped rather than wrapped.
std::vector<std::uint8_t> EncodeWav(const SoundBuffer& sound);

// Returns false and fills `error` when the file cannot be written completely.
bool WriteWav(const std::filesystem::path& path, const SoundBuffer& sound, std::string& error);

}  // namespace synth
