// The shop screen opened from the menu: paints for the player's vehicle and a head start for the next
// level, sold for money (Shop, progress/shop.h). Each good's row shows its swatch, name and a button:
// its price while it can be bought, "Use" for an owned paint, "In use" for the chosen one, "Ready" for
// a head start that waits. Buying goes through the confirm dialog, which names the good and its price;
// a good the balance can not pay says so in a toast and opens no dialog. It closes with its "CLOSE"
// button and the back key.
//
// Template: "moneyText" (Text), "paintItems" (one row per paint of ShopGoods::Paints(), in order),
// "headStartItem" (row). A row holds "Swatch" (Image), "Name" (Text), "Note" (Text) and "Button"
// (Button, tagged "PAINT<index>" or "HEADSTART", its label the Text under it).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "framework/event/event_subscription.h"
#include "game/ui/ui_form_base.h"

namespace eng {
class Node;
class Text;
}  // namespace eng

namespace game {

struct ShopPaint;

class ShopUIForm : public UIFormBase {
 public:
  // Makes "ShopUIForm" placeable in templates.
  static void RegisterComponent(eng::ComponentRegistry& registry);

  eng::Ref<eng::Text> moneyText;
  std::vector<eng::Ref<eng::Node>> paintItems;
  eng::Ref<eng::Node> headStartItem;

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;
  void OnButtonClick(UIFormBase& sender, const std::string& btId) override;
  void OnLanguageChanged() override;

  // Writes every row and the balance from the store.
  void Refresh();
  // A paint's row: buy (through the dialog) or choose it.
  void ClickPaint(const ShopPaint& paint);
  void ClickHeadStart();

 private:
  // The confirm dialog for a good; `buy` runs on its positive button.
  void Confirm(const std::string& name, int price, std::function<void()> buy);

  fw::EventSubscription userDataSub_;
};

}  // namespace game
