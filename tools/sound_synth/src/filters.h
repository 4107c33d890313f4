// Small filters for shaping noise and tones. All of them accept a new cutoff on every sample,
// so sweeps need no extra smoothing.
#pragma once

namespace synth {

class OnePoleLowPass {
 public:
  void SetCutoff(double hz, int sampleRate);
  double Process(double x);

 private:
  double coefficient_ = 1.0;
  double state_ = 0.0;
};

// Also serves as the DC blocker of the finished sounds.
class OnePoleHighPass {
 public:
  void SetCutoff(double hz, int sampleRate);
  double Process(double x);

 private:
  double coefficient_ = 1.0;
  double lastInput_ = 0.0;
  double lastOutput_ = 0.0;
};

struct FilterOutputs {
  double low = 0.0;
  double band = 0.0;
  double high = 0.0;
};

// Trapezoidal state-variable filter: stays stable while its cutoff moves fast.
class StateVariableFilter {
 public:
  void SetParams(double cutoffHz, double q, int sampleRate);
  FilterOutputs Process(double x);

 private:
  double k_ = 1.0;
  double a1_ = 1.0;
  double a2_ = 0.0;
  double a3_ = 0.0;
  double ic1_ = 0.0;
  double ic2_ = 0.0;
};

}  // namespace synth
