// The lengths of the last frames, for the debugger's frame-time graph and frame rate.
#pragma once

#include <cstddef>
#include <vector>

namespace fw {

class FrameTimeHistory {
 public:
  explicit FrameTimeHistory(std::size_t capacity = 120);

  // A frame of `seconds` real time; frames of no length (a paused virtual clock) are not frames.
  void Add(float seconds);
  void Clear();

  std::size_t Count() const { return count_; }
  std::size_t Capacity() const { return samples_.size(); }
  // Oldest first, in milliseconds.
  std::vector<float> Milliseconds() const;
  float AverageMilliseconds() const;
  float MaxMilliseconds() const;
  // Frames per second over the history; 0 when it is empty.
  float FramesPerSecond() const;

 private:
  std::vector<float> samples_;  // ring of milliseconds
  std::size_t next_ = 0;
  std::size_t count_ = 0;
};

}  // namespace fw
