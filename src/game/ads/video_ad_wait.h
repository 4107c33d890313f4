// The wait for a rewarded video: the ad-loading mask is shown, readiness is polled every 0.2 s of game
// time (so a paused game does not count), and after 5 s the wait gives up with a "failed" action.
// A new wait stops the running one without its failure action and counts from 0 again.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class VideoAdWait {
 public:
  static constexpr float maxAdCd = 5.0f;
  static constexpr float kPollSeconds = 0.2f;

  // The routine runs on `host` and ends with it.
  explicit VideoAdWait(eng::Component& host) : host_(host) {}

  void WaitAndShowVideoAd(eng::Node* adLoadingMask, std::function<bool()> isReady, std::function<void()> onAdReady,
                          std::function<void()> onFailed);
  bool Waiting() const { return routine_ != 0; }
  // Seconds waited so far by the latest wait. A 32-bit sum of 0.2 steps, like the time-out test.
  float AdLoadCd() const { return adLoadCd_; }

 private:
  eng::Routine Wait(eng::Ref<eng::Node> mask, std::function<bool()> isReady, std::function<void()> onAdReady,
                    std::function<void()> onFailed);

  eng::Component& host_;
  eng::RoutineId routine_ = 0;
  float adLoadCd_ = 0.0f;
};

}  // namespace game
