#include "loop_mix.h"

#include <algorithm>
#include <cmath>

namespace synth {

void LoopMix::Add(std::size_t start, const std::vector<float>& voice, double gain) {
  const std::size_t length = samples_.size();
  if (length == 0) return;
  std::size_t at = start % length;
  for (float x : voice) {
    samples_[at] += static_cast<float>(x * gain);
    if (++at == length) at = 0;
  }
}

void LoopMix::Add(const LoopMix& bus, double gain) {
  const std::size_t count = std::min(samples_.size(), bus.samples_.size());
  for (std::size_t i = 0; i < count; ++i) samples_[i] += static_cast<float>(bus.samples_[i] * gain);
}

void ApplyLoopEcho(LoopMix& bus, std::size_t delaySamples, double feedback, double wet) {
  std::vector<float>& dry = bus.Samples();
  const std::size_t length = dry.size();
  if (delaySamples == 0 || delaySamples >= length) return;
  feedback = std::clamp(feedback, 0.0, 0.95);
  // echo[n] = wet * dry[n - d] + feedback * echo[n - d], all indices modulo the length. Sweeping
  // in place converges at least by `feedback` per pass; stop once what is left is far below 16 bits.
  const int passes = feedback > 0.0 ? static_cast<int>(std::ceil(std::log(1e-7) / std::log(feedback))) + 1 : 1;
  std::vector<double> echo(length, 0.0);
  for (int pass = 0; pass < passes; ++pass) {
    for (std::size_t n = 0; n < length; ++n) {
      const std::size_t from = (n + length - delaySamples) % length;
      echo[n] = wet * dry[from] + feedback * echo[from];
    }
  }
  for (std::size_t n = 0; n < length; ++n) dry[n] = static_cast<float>(dry[n] + echo[n]);
}

}  // namespace synth
