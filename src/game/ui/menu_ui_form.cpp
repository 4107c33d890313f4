/*
 * Shows the player's money and level numbers on the menu and opens the shop and settings from its
 * buttons. OnOpen subscribes to user data changes and then writes all the values, so the form is
 * current from the start; OnUserDataChanged afterwards rewrites only what changed. OnClose drops
 * the subscription, whose handler captures `this`, and the next opening makes a new one.
 */
#include "game/ui/menu_ui_form.h"

#include <algorithm>
#include <string>

#include "engine/assets/component_registry.h"
#include "engine/assets/field_reader.h"
#include "engine/core/node.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "framework/data_table/data_table_manager.h"
#include "game/core/const.h"
#include "game/core/gf.h"
#include "game/data/level_table.h"
#include "game/data/utility_ext_valuer.h"
#include "game/progress/user_data_changed_event_args.h"
#include "game/progress/user_data_component.h"
#include "game/ui/ui_extension.h"

namespace game {

void MenuUIForm::RegisterComponent(eng::ComponentRegistry& registry) {
  registry.Register<MenuUIForm>("MenuUIForm", [](MenuUIForm& c, eng::FieldReader& f) {
    UIFormBase::ReadFields(c, f);
    f.ComponentRef<eng::Text>("moneyText", [&c](eng::Text* t) { c.moneyText.Reset(t); });
    f.ComponentRef<eng::Text>("levelText", [&c](eng::Text* t) { c.levelText.Reset(t); });
    f.ComponentRef<eng::Text>("nextLevelText", [&c](eng::Text* t) { c.nextLevelText.Reset(t); });
    f.ComponentRef<eng::Slider>("levelProgress", [&c](eng::Slider* s) { c.levelProgress.Reset(s); });
    f.ComponentRef<eng::Text>("curLvNumText", [&c](eng::Text* t) { c.curLvNumText.Reset(t); });
  });
}

void MenuUIForm::OnInit(const std::any& userData) {
  UIFormBase::OnInit(userData);
  if (curLvNumText) {
    // The badge is the number's parent node, so hiding it hides the number with it.
    if (eng::Node* badge = curLvNumText->GetNode().Parent()) badge->SetActive(false);
  }
}

void MenuUIForm::OnOpen(const std::any& userData) {
  UIFormBase::OnOpen(userData);
  if (GF::Event) {
    userDataSub_ =
        GF::Event->Subscribe<UserDataChangedEventArgs>([this](UserDataChangedEventArgs& e) { OnUserDataChanged(e); });
  }
  SetLevelNumText(GF::UserData ? GF::UserData->GAME_LEVEL() : 1);
  RefreshMoneyText();
  SetLevelProgress(0.0f);
}

void MenuUIForm::OnClose(bool isShutdown, const std::any& userData) {
  userDataSub_ = {};
  UIFormBase::OnClose(isShutdown, userData);
}

void MenuUIForm::OnButtonClick(UIFormBase& sender, const std::string& btId) {
  UIFormBase::OnButtonClick(sender, btId);
  // Both buttons open something through the UI service, so without it a press ends after the base
  // class has handled it.
  if (!GF::UI) return;
  if (btId == "SHOP") {
    UIExtension::ShowUIForm(*GF::UI, UIViews::ShopUIForm);
  } else if (btId == "SETTING") {
    UIExtension::ShowDialog(*GF::UI, UIViews::SettingDialog);
  }
}

// Unless levels repeat, the next number is capped at the highest level id: with 20 levels numbered
// from 1, level 19 shows 19 and 20, and level 20 shows 20 and 20.
void MenuUIForm::SetLevelNumText(int id) {
  int next = id + 1;
  if (!Const::RepeatLevel && GF::DataTable) {
    const auto* levels = GF::DataTable->GetDataTable<LevelTable>();
    if (const LevelTable* last = levels ? levels->MaxIdDataRow() : nullptr) next = std::min(next, last->Id());
  }
  if (levelText) levelText->SetText(std::to_string(id));
  if (nextLevelText) nextLevelText->SetText(std::to_string(next));
  if (curLvNumText) curLvNumText->SetText(std::to_string(id));
}

void MenuUIForm::RefreshMoneyText() {
  if (moneyText) moneyText->SetText(UtilityExt::Valuer::ToCoins(GF::UserData ? GF::UserData->MONEY() : 0));
}

void MenuUIForm::SetLevelProgress(float progress) {
  if (levelProgress) levelProgress->SetValue(progress);
}

float MenuUIForm::GetLevelProgress() const { return levelProgress ? levelProgress->Value() : 0.0f; }

// The level is taken from the event and a value that is not an int leaves the texts alone, while
// the money is read again from the user data. Other change types are ignored.
void MenuUIForm::OnUserDataChanged(UserDataChangedEventArgs& e) {
  if (e.Type() == UserDataType::GAME_LEVEL) {
    const int* level = std::any_cast<int>(&e.Value());
    if (level) SetLevelNumText(*level);
  } else if (e.Type() == UserDataType::MONEY) {
    RefreshMoneyText();
  }
}

}  // namespace game
