// The start screen over the next level's map: the money, the current and next level numbers, a
// level progress bar, the level badge, and the shop ("SHOP") and settings ("SETTING") buttons. The
// menu procedure starts the level on a tap on the map; the form only shows and routes its buttons,
// and follows money and level changes while it is open.
#pragma once

#include "engine/core/ref.h"
#include "framework/event/event_manager.h"
#include "game/ui/ui_form_base.h"

namespace eng {
class Slider;
class Text;
}  // namespace eng

namespace game {

class UserDataChangedEventArgs;

class MenuUIForm : public UIFormBase {
 public:
  // Makes "MenuUIForm" placeable in templates.
  static void RegisterComponent(eng::ComponentRegistry& registry);

  eng::Ref<eng::Text> moneyText;
  eng::Ref<eng::Text> levelText;
  eng::Ref<eng::Text> nextLevelText;
  eng::Ref<eng::Slider> levelProgress;
  eng::Ref<eng::Text> curLvNumText;

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;
  void OnButtonClick(UIFormBase& sender, const std::string& btId) override;

  void SetLevelNumText(int id);
  void RefreshMoneyText();
  void SetLevelProgress(float progress);
  float GetLevelProgress() const;
  void OnUserDataChanged(UserDataChangedEventArgs& e);

 private:
  fw::EventSubscription userDataSub_;
};

}  // namespace game
