/*
 * Filters sound one sample at a time: the setters turn a frequency into coefficients, and Process
 * applies them and updates the stored state. Samples must therefore come in order, one stream per
 * filter object. New settings keep the state, so a cutoff can move while sound runs.
 */
#include "filters.h"

#include <algorithm>
#include <cmath>

#include "envelopes.h"

namespace synth {
namespace {

// Cutoffs at or above Nyquist would make the coefficients blow up.
double ClampCutoff(double hz, int sampleRate) { return std::clamp(hz, 1.0, 0.45 * sampleRate); }

}  // namespace

void OnePoleLowPass::SetCutoff(double hz, int sampleRate) {
  coefficient_ = 1.0 - std::exp(-kTwoPi * ClampCutoff(hz, sampleRate) / sampleRate);
}

double OnePoleLowPass::Process(double x) {
  state_ += coefficient_ * (x - state_);
  return state_;
}

void OnePoleHighPass::SetCutoff(double hz, int sampleRate) {
  coefficient_ = std::exp(-kTwoPi * ClampCutoff(hz, sampleRate) / sampleRate);
}

double OnePoleHighPass::Process(double x) {
  lastOutput_ = coefficient_ * (lastOutput_ + x - lastInput_);
  lastInput_ = x;
  return lastOutput_;
}

void StateVariableFilter::SetParams(double cutoffHz, double q, int sampleRate) {
  const double g = std::tan(kPi * ClampCutoff(cutoffHz, sampleRate) / sampleRate);
  // The floor keeps a q of zero from dividing by zero and limits `k_` to 20.
  k_ = 1.0 / std::max(q, 0.05);
  a1_ = 1.0 / (1.0 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

FilterOutputs StateVariableFilter::Process(double x) {
  const double v3 = x - ic2_;
  const double v1 = a1_ * ic1_ + a2_ * v3;
  const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  // The third output is the remainder, so v2 + k_ * v1 + third equals x.
  return {v2, v1, x - k_ * v1 - v2};
}

}  // namespace synth
