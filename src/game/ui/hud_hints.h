// The newcomer's hints on the HUD, each once per player (FirstHints keeps which): on the first level,
// until the player first drives, a finger drags over the map under "Drag to drive"; later a short line
// the first time each matters: the carriage full (sell), an upgrade affordable, a rival in view. One
// shows at a time, above or below the player's vehicle, never over it, and goes when its action is done
// (drove, sold, upgraded; the rival's after a few seconds), which is when it is stored. A hint that
// stops mattering before its action (the ore spent on something else) goes unstored and may come back.
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/progress/first_hints.h"

namespace eng {
class ComponentRegistry;
class Node;
class Text;
}  // namespace eng

namespace game {

class PlayerEntity;

class HudHints : public eng::Component {
 public:
  // Makes "HudHints" placeable in templates.
  static void RegisterComponent(eng::ComponentRegistry& registry);

  eng::Ref<eng::Node> driveHint;  // the finger and its line
  eng::Ref<eng::Node> finger;
  eng::Ref<eng::Node> banner;  // the short hints' line
  eng::Ref<eng::Text> bannerText;
  // How far the finger drags either way, in canvas units.
  float fingerTravel = 170.0f;

  static constexpr float kRivalHintSeconds = 4.0f;
  static constexpr float kFingerCycleSeconds = 1.6f;
  // Screen fraction kept between a hint's centre and the vehicle.
  static constexpr float kVehicleClearance = 0.16f;

  // At each opening of the HUD: nothing shown, not yet driven in this level.
  void Reset();
  // Per frame while the HUD is open: game seconds for the hints' time, real seconds for the finger.
  void Tick(float elapseSeconds, float realElapseSeconds);

  // The player has driven in this level.
  bool HasDriven() const { return hasDriven_; }
  std::optional<FirstHint> Current() const { return current_; }
  // The upgrade button may call for a press: after the first drive, or while its own hint asks.
  bool UpgradeMayPulse() const { return hasDriven_ || current_ == FirstHint::Upgrade; }

  // The screen height (fraction) for a hint that would like `preferred`: `other` when the vehicle at
  // `vehicleY` is within reach of `preferred`.
  static float ClearOf(float vehicleY, float preferred, float other);
  // The key of the line of a short hint.
  static const char* TextKey(FirstHint hint);

 private:
  // Whether the hint matters now; `Show` takes the first that does.
  bool Wanted(FirstHint hint, const PlayerEntity& player) const;
  bool ActionDone(FirstHint hint, const PlayerEntity& player) const;
  void Show(FirstHint hint, const PlayerEntity& player);
  void Hide(bool store);
  void Place(const PlayerEntity& player);
  void AnimateFinger(float realElapseSeconds);

  std::optional<FirstHint> current_;
  bool hasDriven_ = false;
  float shownFor_ = 0.0f;
  float fingerTime_ = 0.0f;
  int moneyAtShow_ = 0;
  int levelAtShow_ = 0;
};

}  // namespace game
