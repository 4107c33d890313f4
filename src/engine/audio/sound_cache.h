// Decoded sound files by path. Decoding needs the open device (the samples are converted to its
// format), so the cache lives inside an open AudioSystem and is emptied when it closes.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>

struct Mix_Chunk;

namespace eng {

class SoundCache {
 public:
  SoundCache() = default;
  ~SoundCache() { Clear(); }
  SoundCache(const SoundCache&) = delete;
  SoundCache& operator=(const SoundCache&) = delete;

  // Null when the file can not be read; that is logged once per path until Clear().
  Mix_Chunk* Get(const std::string& path);
  // Decodes a whole file held in memory under `key`, which Get answers from then on; a key that is
  // present already keeps its sound. False (logged) when the bytes are no sound file.
  bool Put(const std::string& key, const void* bytes, std::size_t size);
  // Keeps a chunk decoded elsewhere under `key`; a key that is present already keeps its sound and the
  // chunk is freed.
  void Adopt(const std::string& key, Mix_Chunk* chunk);
  bool Contains(const std::string& path) const { return chunks_.contains(path); }
  // The caller must have halted every channel that plays one of the chunks.
  void Clear();

 private:
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
  std::unordered_set<std::string> failed_;
};

}  // namespace eng
