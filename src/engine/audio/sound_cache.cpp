/*
 * Keeps decoded chunks by key and owns them until Clear frees them. They come from a file on the
 * first Get, from bytes in memory through Put, or ready-made through Adopt.
 */
#include "engine/audio/sound_cache.h"

#include <SDL_mixer.h>

#include "engine/core/log.h"

namespace eng {

Mix_Chunk* SoundCache::Get(const std::string& path) {
  if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
  if (failed_.contains(path)) return nullptr;
  // Opened here so that a missing file is reported as such rather than as a null stream.
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  Mix_Chunk* chunk = file ? Mix_LoadWAV_RW(file, 1) : nullptr;
  // SDL and SDL_mixer share one error text, so the message also covers a file that did not open.
  if (!chunk) {
    Log::Error("Can not load sound '{}': {}", path, Mix_GetError());
    failed_.insert(path);
    return nullptr;
  }
  chunks_.emplace(path, chunk);
  return chunk;
}

bool SoundCache::Put(const std::string& key, const void* bytes, std::size_t size) {
  if (chunks_.contains(key)) return true;
  SDL_RWops* stream = size > 0 ? SDL_RWFromConstMem(bytes, static_cast<int>(size)) : nullptr;
  Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
  if (!chunk) {
    Log::Error("Can not decode sound '{}': {}", key, size > 0 ? Mix_GetError() : "the file is empty");
    return false;
  }
  // An earlier Get may have marked this key as failed. Put itself sets no such mark, so other
  // bytes can be tried after a failure.
  failed_.erase(key);
  chunks_.emplace(key, chunk);
  return true;
}

void SoundCache::Adopt(const std::string& key, Mix_Chunk* chunk) {
  if (chunks_.contains(key)) {
    Mix_FreeChunk(chunk);
    return;
  }
  failed_.erase(key);
  chunks_.emplace(key, chunk);
}

void SoundCache::Clear() {
  for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
  chunks_.clear();
  failed_.clear();
}

}  // namespace eng
