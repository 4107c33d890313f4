// Numbers that describe a finished sound; the tool prints them because nobody can listen here.
#pragma once

#include <vector>

namespace synth {

struct SignalStats {
  double peak = 0.0;
  double rms = 0.0;
  double mean = 0.0;
  // The jump from the last sample back to the first, which a loop makes on every repeat.
  double seamStep = 0.0;
};

SignalStats MeasureSignal(const std::vector<float>& samples);

// Amplitude relative to full scale in dB; silence reads as -200 dB.
double ToDecibels(double amplitude);

}  // namespace synth
