/*
 * Records frame lengths in a fixed ring whose oldest entry is overwritten once it is full; the
 * average, maximum and rate are worked out afresh from it on each call.
 */
#include "framework/debugger/frame_time_history.h"

#include <algorithm>

namespace fw {

FrameTimeHistory::FrameTimeHistory(std::size_t capacity) : samples_(std::max<std::size_t>(capacity, 1), 0.0f) {}

void FrameTimeHistory::Add(float seconds) {
  // Written as a negation so that NaN is refused too.
  if (!(seconds > 0.0f)) return;
  samples_[next_] = seconds * 1000.0f;
  next_ = (next_ + 1) % samples_.size();
  count_ = std::min(count_ + 1, samples_.size());
}

void FrameTimeHistory::Clear() {
  next_ = 0;
  count_ = 0;
}

std::vector<float> FrameTimeHistory::Milliseconds() const {
  std::vector<float> out;
  out.reserve(count_);
  // The size is added first because the subtraction is unsigned. With capacity 120, a full ring
  // and next_ 5 start at 5, the oldest sample; ten samples and next_ 10 start at 0.
  const std::size_t first = (next_ + samples_.size() - count_) % samples_.size();
  for (std::size_t i = 0; i < count_; ++i) out.push_back(samples_[(first + i) % samples_.size()]);
  return out;
}

float FrameTimeHistory::AverageMilliseconds() const {
  if (count_ == 0) return 0.0f;
  float sum = 0.0f;
  for (float ms : Milliseconds()) sum += ms;
  return sum / static_cast<float>(count_);
}

float FrameTimeHistory::MaxMilliseconds() const {
  float most = 0.0f;
  for (float ms : Milliseconds()) most = std::max(most, ms);
  return most;
}

float FrameTimeHistory::FramesPerSecond() const {
  const float average = AverageMilliseconds();
  return average > 0.0f ? 1000.0f / average : 0.0f;
}

}  // namespace fw
