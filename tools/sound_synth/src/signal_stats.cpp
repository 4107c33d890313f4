/*
 * Measures a sound in one pass over its samples and converts amplitudes to decibels.
 */
#include "signal_stats.h"

#include <algorithm>
#include <cmath>

namespace synth {

SignalStats MeasureSignal(const std::vector<float>& samples) {
  SignalStats stats;
  // An empty sound reports zeros; going on would divide by zero and read a first sample that does
  // not exist.
  if (samples.empty()) return stats;
  double sum = 0.0;
  double sumSquares = 0.0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double x = samples[i];
    sum += x;
    sumSquares += x * x;
    stats.peak = std::max(stats.peak, std::abs(x));
  }
  const double n = static_cast<double>(samples.size());
  stats.mean = sum / n;
  stats.rms = std::sqrt(sumSquares / n);
  stats.seamStep = std::abs(static_cast<double>(samples.front()) - samples.back());
  return stats;
}

// The floor keeps log10 away from 0; an amplitude of 0.5 gives about -6 dB.
double ToDecibels(double amplitude) { return amplitude <= 1e-10 ? -200.0 : 20.0 * std::log10(amplitude); }

}  // namespace synth
