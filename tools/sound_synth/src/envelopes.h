// Amplitude and pitch curves shared by the effects and the instruments.
#pragma once

#include <cmath>

namespace synth {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

// A linear rise over `attack` seconds, then an exponential fall with time constant `decay`.
inline double AttackDecay(double t, double attack, double decay) {
  if (t < 0.0) return 0.0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Glides exponentially from `from` towards `to` with time constant `tau`.
inline double Glide(double t, double from, double to, double tau) { return to + (from - to) * std::exp(-t / tau); }

inline double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// A phase accumulator, so a sweeping frequency stays continuous.
class Phasor {
 public:
  // Returns the phase in radians before advancing by one sample of `hz`.
  double Step(double hz, int sampleRate) {
    const double phase = phase_;
    phase_ += kTwoPi * hz / sampleRate;
    if (phase_ >= kTwoPi) phase_ -= kTwoPi * std::floor(phase_ / kTwoPi);
    return phase;
  }

 private:
  double phase_ = 0.0;
};

}  // namespace synth
