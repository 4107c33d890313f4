// A mix bus for a looping track. It wraps around: whatever still rings at the end carries on at the
// start, exactly as when the loop plays again, so the seam has nothing to click on.
#pragma once

#include <cstddef>
#include <vector>

namespace synth {

class LoopMix {
 public:
  explicit LoopMix(std::size_t length) : samples_(length, 0.0f) {}

  // Adds `voice` from sample `start` on (taken modulo the loop length), scaled by `gain`.
  void Add(std::size_t start, const std::vector<float>& voice, double gain);
  void Add(const LoopMix& bus, double gain);

  std::size_t Length() const { return samples_.size(); }
  const std::vector<float>& Samples() const { return samples_; }
  std::vector<float>& Samples() { return samples_; }

 private:
  std::vector<float> samples_;
};

// A feedback echo computed as the loop's steady state: the echoes of the last notes fall on the
// first ones. `delaySamples` must be shorter than the loop; feedback is kept below 0.95.
void ApplyLoopEcho(LoopMix& bus, std::size_t delaySamples, double feedback, double wet);

}  // namespace synth
