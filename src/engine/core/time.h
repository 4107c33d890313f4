// The clocks of one world. Game time is scaled (a scale of 0 pauses it and the fixed steps);
// unscaled time always runs. Inside a fixed step DeltaTime() is the fixed step.
#pragma once

namespace eng {

class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  // A frame never advances game time by more than this, so a stall does not run hundreds of steps.
  static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

  float GameTime() const { return inFixedStep_ ? fixedTime_ : time_; }
  float DeltaTime() const { return inFixedStep_ ? kFixedDeltaTime : delta_; }
  float UnscaledTime() const { return unscaledTime_; }
  float UnscaledDeltaTime() const { return unscaledDelta_; }
  float FixedTime() const { return fixedTime_; }
  float FixedDeltaTime() const { return kFixedDeltaTime; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
  long FrameCount() const { return frameCount_; }
  bool InFixedStep() const { return inFixedStep_; }

 private:
  friend class World;
  float time_ = 0.0f;
  float delta_ = 0.0f;
  float unscaledTime_ = 0.0f;
  float unscaledDelta_ = 0.0f;
  float fixedTime_ = 0.0f;
  float fixedAccumulator_ = 0.0f;
  float timeScale_ = 1.0f;
  long frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace eng
