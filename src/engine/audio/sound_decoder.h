// Decodes sound files on a thread of its own, so that a long track does not hold up the frame that
// asked for it. Add and TakeDone are called from one thread (the game's); the decoding thread starts
// with the first Add and is joined when the decoder goes, which must be before the mixer closes (a chunk
// is decoded into the open device's format). Chunks decoded but not taken are freed then.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

struct Mix_Chunk;

namespace eng {

class SoundDecoder {
 public:
  struct Done {
    std::string key;
    Mix_Chunk* chunk = nullptr;  // null when the bytes are no sound; the taker owns it
    std::string error;
  };

  SoundDecoder() = default;
  ~SoundDecoder();
  SoundDecoder(const SoundDecoder&) = delete;
  SoundDecoder& operator=(const SoundDecoder&) = delete;

  void Add(std::string key, std::string bytes);
  // Whether `key` was added and its result not taken yet.
  bool Pending(const std::string& key) const { return pending_.contains(key); }
  // The results finished since the last call, into `out` (cleared first).
  void TakeDone(std::vector<Done>& out);

 private:
  struct Job {
    std::string key;
    std::string bytes;
  };
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::vector<Done> done_;
  bool stopping_ = false;
  std::thread thread_;
  std::unordered_set<std::string> pending_;  // the caller's thread only
};

}  // namespace eng
