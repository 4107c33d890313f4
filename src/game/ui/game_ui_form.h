// The HUD of a running level: the level and next level numbers, a progress bar, the player vehicle's
// ore worth, the settings button ("SETTING") and the upgrade button ("Upgrade") with the ore cost of
// the next vehicle level ("Max" at the last one). The button is live only when the ore covers the
// cost, and then pulses. An accepted upgrade flies a guiding hand from the joystick to the button,
// where the vehicle's ore flies in and pays for the next level. Until the player has first driven in the
// level the button keeps still, so that a newcomer's first press goes to the map, not to the ore.
// Children: HudHints (the newcomer's hints) and OffscreenMarkers (edge arrows, rivals left).
#pragma once

#include "engine/core/ref.h"
#include "framework/event/event_manager.h"
#include "game/ui/ui_form_base.h"

namespace eng {
class Animator;
class Button;
class Node;
class Slider;
class Text;
}  // namespace eng

namespace game {

class HudHints;
class OffscreenMarkers;
class PlayerEntity;
class UserDataChangedEventArgs;

class GameUIForm : public UIFormBase {
 public:
  // The HUD opened last; set at every opening and never cleared.
  static GameUIForm* Instance;
  // Makes "GameUIForm" placeable in templates.
  static void RegisterComponent(eng::ComponentRegistry& registry);

  eng::Ref<eng::Text> moneyText;
  eng::Ref<eng::Text> levelText;
  eng::Ref<eng::Text> nextLevelText;
  eng::Ref<eng::Slider> levelProgress;
  eng::Ref<eng::Button> upgradeBt;
  eng::Ref<eng::Text> costText;
  eng::Ref<eng::Node> handArrow;
  float handMoveInDuration = 0.4f;
  float handMoveOutDuration = 0.4f;

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
  void OnLanguageChanged() override;
  void OnClose(bool isShutdown, const std::any& userData) override;
  void OnButtonClick(UIFormBase& sender, const std::string& btId) override;

  void OnClickUpgradeButton();
  void RefreshUpgradeBtInfo();
  void RefreshUpgradeBtState(int stoneWorth);
  void SetLevelNumText(int id);
  void SetLevelProgress(float progress);
  float GetLevelProgress() const;
  void OnUserDataChanged(UserDataChangedEventArgs& e);

  // The level's player vehicle; null without a level or before the vehicle has shown.
  static PlayerEntity* Player();
  // The vehicle's ore covers its next level.
  static bool UpgradeAffordable(const PlayerEntity& player);
  HudHints* Hints() const { return hints_.Get(); }
  OffscreenMarkers* Markers() const { return markers_.Get(); }

 private:
  // Starts or stops the button's pulse (its Animator's "Pulse" clip) and its particles.
  void SetUpgradeAttention(bool on);

  fw::EventSubscription userDataSub_;
  eng::Ref<HudHints> hints_;
  eng::Ref<OffscreenMarkers> markers_;
  bool mayPulse_ = false;
};

}  // namespace game
