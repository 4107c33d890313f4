/*
 * Turns drag events into a smoothed steering value, which a tween brings back to zero on release.
 */
#include "game/vehicles/input_pad.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/tween/tween_manager.h"

namespace game {
namespace {
InputPad* instance = nullptr;
}

InputPad* InputPad::Instance() { return instance; }

void InputPad::Awake() { instance = this; }

void InputPad::OnDestroy() {
  // A newer pad may already have replaced this one, and its registration must survive.
  if (instance == this) instance = nullptr;
}

void InputPad::OnTouchMove(const eng::PointerEvent& eventData) {
  // A new drag takes over from an easing release.
  cancelTween_.Kill();
  const float target = std::clamp(eventData.delta.x, -maxValue, maxValue);
  const float t = std::clamp(GetTime().DeltaTime() * 10.0f, 0.0f, 1.0f);
  // Moves a tenfold-delta-time share of the gap: at 0.02 s, t is 0.2, so 0 goes to 0.2 for a
  // target of 1.
  herizontal_ += (target - herizontal_) * t;
}

void InputPad::OnTouchCancel(const eng::PointerEvent&) { SmoothCancel(); }

void InputPad::SmoothCancel() {
  cancelTween_.Kill();
  cancelTween_ = eng::TweenManager::Of(GetWorld())
                     .To<float>([this] { return herizontal_; }, [this](float v) { herizontal_ = v; }, 0.0f,
                                std::fabs(herizontal_) * 0.2f)
                     .SetEase(eng::Ease::Linear)
                     .SetTarget(this);
}

}  // namespace game
