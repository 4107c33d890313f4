#include "app/bots/menu_route.h"

#include <string_view>

#include "app/bots/player_bot.h"
#include "app/player_io.h"
#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "framework/ui_form/ui_form.h"
#include "framework/ui_form/ui_manager.h"
#include "game/core/fsm_extension.h"
#include "game/core/gf.h"
#include "game/procedures/menu_procedure.h"
#include "game/progress/shop_goods.h"
#include "game/progress/user_data_component.h"
#include "game/ui/common_dialog.h"
#include "game/ui/menu_ui_form.h"
#include "game/ui/shop_ui_form.h"
#include "game/ui/ui_extension.h"

namespace app {
namespace {

// A head start that does not show as bought after this many taps is given up: the shop refuses it.
constexpr int kMostTries = 3;

fw::UIForm* TopForm() {
  if (!game::GF::UI) return nullptr;
  const int top = game::UIExtension::GetTopUIFormId(*game::GF::UI);
  return top >= 0 ? game::GF::UI->GetUIForm(top) : nullptr;
}

// A live button of the top form, by its tag or by its node's name.
eng::Button* FindButton(std::string_view key) {
  fw::UIForm* form = TopForm();
  if (!form) return nullptr;
  for (eng::Button* button : form->GetNode().GetComponentsInChildren<eng::Button>()) {
    const eng::Node& node = button->GetNode();
    if (node.CompareTag(key) || node.Name() == key) return button;
  }
  return nullptr;
}

template <typename Form>
bool TopIs() {
  fw::UIForm* form = TopForm();
  return form && dynamic_cast<Form*>(form->Logic());
}

}  // namespace

MenuRoute::MenuRoute(PlayerBot& bot, bool buysHeadStart, float reactionSeconds)
    : bot_(bot), buys_(buysHeadStart), pause_(reactionSeconds) {}

bool MenuRoute::Affordable() const {
  // The balance the menu shows against the price on the head start's button.
  return game::GF::UserData && game::GF::UserData->MONEY() >= game::ShopGoods::kHeadStartPrice;
}

void MenuRoute::BetweenFrames(float dt) {
  wait_ -= dt;
  if (wait_ > 0.0f) return;
  if (!game::GF::Fsm || !dynamic_cast<game::MenuProcedure*>(game::FsmExtension::GetCurrentProcedure(*game::GF::Fsm)))
    return;
  if (TopIs<game::ShopUIForm>()) {
    Shop();
  } else if (TopIs<game::CommonDialog>()) {
    Dialog();
  } else if (TopIs<game::MenuUIForm>()) {
    Menu();
  }
}

void MenuRoute::Shop() {
  visited_ = true;
  buying_ = false;
  // A bought head start shows "Ready" on a button that no longer takes taps.
  eng::Button* headStart = FindButton("HEADSTART");
  const bool buy = buys_ && tries_ < kMostTries && Affordable() && headStart && headStart->IsInteractable();
  eng::Button* target = buy ? headStart : FindButton("CLOSE");
  eng::Vec2 at;
  if (!target || !target->IsInteractable() || !ScreenPointOf(target->GetNode(), at) || !bot_.Tap(at)) return;
  if (buy) {
    ++tries_;
    buying_ = true;
  }
  wait_ = pause_;
}

void MenuRoute::Dialog() {
  // The confirm dialog of the head start is answered yes; any other dialog is closed.
  eng::Button* target = FindButton(buying_ ? "PositiveButton" : "CLOSE");
  eng::Vec2 at;
  if (!target || !target->IsInteractable() || !ScreenPointOf(target->GetNode(), at) || !bot_.Tap(at)) return;
  wait_ = pause_;
}

void MenuRoute::Menu() {
  if (buys_ && !visited_ && Affordable()) {
    eng::Button* shop = FindButton("SHOP");
    eng::Vec2 at;
    if (shop && shop->IsInteractable() && ScreenPointOf(shop->GetNode(), at) && bot_.Tap(at)) wait_ = pause_;
    return;
  }
  auto* menu = dynamic_cast<game::MenuProcedure*>(game::FsmExtension::GetCurrentProcedure(*game::GF::Fsm));
  if (menu && menu->IsWaitingForTap() && bot_.TapGround()) wait_ = pause_;
}

}  // namespace app
