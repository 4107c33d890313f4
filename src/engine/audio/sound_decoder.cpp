/*
 * Decodes queued jobs one at a time on a single thread, so results come back in the order they
 * were added. Jobs and results cross threads under mutex_.
 */
#include "engine/audio/sound_decoder.h"

#include <SDL_mixer.h>

namespace eng {

SoundDecoder::~SoundDecoder() {
  {
    // Set under the lock so the thread can not miss it between its check and its wait. Queued jobs
    // are dropped; one being decoded finishes before the join.
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  for (Done& d : done_) {
    if (d.chunk) Mix_FreeChunk(d.chunk);
  }
}

void SoundDecoder::Add(std::string key, std::string bytes) {
  pending_.insert(key);
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(key), std::move(bytes)});
  }
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  wake_.notify_one();
}

void SoundDecoder::TakeDone(std::vector<Done>& out) {
  out.clear();
  {
    std::lock_guard lock(mutex_);
    out.swap(done_);
  }
  for (const Done& d : out) pending_.erase(d.key);
}

void SoundDecoder::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // Unlocked while decoding, so Add and TakeDone do not wait for a long track.
    lock.unlock();
    Done done;
    done.key = std::move(job.key);
    SDL_RWops* stream =
        job.bytes.empty() ? nullptr : SDL_RWFromConstMem(job.bytes.data(), static_cast<int>(job.bytes.size()));
    done.chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
    if (!done.chunk) done.error = job.bytes.empty() ? "the file is empty" : Mix_GetError();
    lock.lock();
    done_.push_back(std::move(done));
  }
}

}  // namespace eng
