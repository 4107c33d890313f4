/*
 * Shows the shop's goods and leads a tap to a purchase. Refresh redraws the whole form from Shop
 * and the user data; the form keeps no copy of what is owned or pending, so it has to run after
 * each change. A tap goes from OnButtonClick to ClickPaint or ClickHeadStart, and for goods not
 * yet bought on to Confirm, whose dialog runs the purchase later. While the form is open, a change
 * of the money also triggers Refresh.
 */
#include "game/ui/shop_ui_form.h"

#include <charconv>

#include "engine/assets/component_registry.h"
#include "engine/assets/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/event/event_manager.h"
#include "game/core/gf.h"
#include "game/data/utility_ext_valuer.h"
#include "game/progress/shop.h"
#include "game/progress/user_data_changed_event_args.h"
#include "game/progress/user_data_component.h"
#include "game/ui/shop_vehicle_paint.h"
#include "game/ui/ui_extension.h"
#include "game/ui/ui_text.h"

namespace game {
namespace {

// Followed by the paint's index from 0 in a button's id: "PAINT2" is the third paint.
constexpr std::string_view kPaintTag = "PAINT";
constexpr std::string_view kHeadStartTag = "HEADSTART";
// The price on a button: gold while the balance pays it, a muted red while it does not.
const eng::Color kAffordable(1.0f, 0.84f, 0.29f);
const eng::Color kShort(0.93f, 0.45f, 0.42f);
const eng::Color kLabel(1.0f, 1.0f, 1.0f);

// Fills the first hole found; a text without the hole comes back unchanged.
std::string Replace(std::string text, std::string_view hole, std::string_view value) {
  if (const size_t at = text.find(hole); at != std::string::npos) text.replace(at, hole.size(), value);
  return text;
}

// The widgets of one item, looked up anew at each Refresh and not owned. A pointer stays null
// where the template lacks the child, so each use tests it.
struct Row {
  eng::Image* swatch = nullptr;
  eng::Text* name = nullptr;
  eng::Text* note = nullptr;
  eng::Button* button = nullptr;
  eng::Text* label = nullptr;
};

Row RowOf(eng::Node* item) {
  Row row;
  if (!item) return row;
  if (eng::Node* n = item->Find("Swatch")) row.swatch = n->GetComponent<eng::Image>();
  if (eng::Node* n = item->Find("Name")) row.name = n->GetComponent<eng::Text>();
  if (eng::Node* n = item->Find("Note")) row.note = n->GetComponent<eng::Text>();
  if (eng::Node* n = item->Find("Button")) {
    row.button = n->GetComponent<eng::Button>();
    row.label = n->GetComponentInChildren<eng::Text>(true);
  }
  return row;
}

// The button: a price to pay, or a state word; `live` is whether a tap does anything.
void ShowButton(const Row& row, const std::string& text, const eng::Color& color, bool live) {
  if (row.label) {
    row.label->SetText(text);
    row.label->SetColor(color);
  }
  if (row.button) row.button->SetInteractable(live);
}

// The button stays live even when the money is short, so that the tap reaches Confirm and the
// player is told why nothing is bought.
void ShowPrice(const Row& row, int price) {
  ShowButton(row, UtilityExt::Valuer::ToCoins(price), Shop::CanAfford(price) ? kAffordable : kShort, true);
}

}  // namespace

void ShopUIForm::RegisterComponent(eng::ComponentRegistry& registry) {
  registry.Register<ShopUIForm>("ShopUIForm", [](ShopUIForm& c, eng::FieldReader& f) {
    UIFormBase::ReadFields(c, f);
    f.ComponentRef<eng::Text>("moneyText", [&c](eng::Text* t) { c.moneyText.Reset(t); });
    f.NodeRefList("paintItems", [&c](std::vector<eng::Node*> nodes) {
      c.paintItems.clear();
      for (eng::Node* n : nodes) c.paintItems.emplace_back(n);
    });
    f.NodeRef("headStartItem", [&c](eng::Node* n) { c.headStartItem.Reset(n); });
  });
}

void ShopUIForm::OnInit(const std::any& userData) {
  UIFormBase::OnInit(userData);
  // A mismatch is logged and the form still works: Refresh stops at the shorter of the two lists,
  // so surplus rows keep the template's look and surplus paints have no row.
  if (paintItems.size() != ShopGoods::Paints().size()) {
    eng::Log::Error("ShopUIForm: the template has {} paint rows for {} paints.", paintItems.size(),
                    ShopGoods::Paints().size());
  }
}

void ShopUIForm::OnOpen(const std::any& userData) {
  UIFormBase::OnOpen(userData);
  if (GF::Event) {
    // The handler captures this, so the subscription must not outlive the form's open time;
    // OnClose drops it by clearing the handle.
    userDataSub_ = GF::Event->Subscribe<UserDataChangedEventArgs>([this](UserDataChangedEventArgs& e) {
      if (e.Type() == UserDataType::MONEY) Refresh();
    });
  }
  Refresh();
}

void ShopUIForm::OnClose(bool isShutdown, const std::any& userData) {
  userDataSub_ = {};
  UIFormBase::OnClose(isShutdown, userData);
}

void ShopUIForm::OnLanguageChanged() {
  UIFormBase::OnLanguageChanged();
  // The row texts are set from code through UIText, so they have to be written again in the new
  // language.
  Refresh();
}

void ShopUIForm::Refresh() {
  if (moneyText) moneyText->SetText(UtilityExt::Valuer::ToCoins(GF::UserData ? GF::UserData->MONEY() : 0));
  const auto paints = ShopGoods::Paints();
  const ShopPaint& chosen = Shop::ChosenPaint();
  for (size_t i = 0; i < paintItems.size() && i < paints.size(); ++i) {
    const ShopPaint& paint = paints[i];
    const Row row = RowOf(paintItems[i].Get());
    if (row.swatch) row.swatch->SetColor(paint.color);
    if (row.name) row.name->SetText(UIText(paint.nameKey));
    const bool owned = Shop::IsOwned(paint);
    if (row.note) row.note->SetText(owned ? UIText("Owned") : UIText("Paint for your vehicle"));
    // Compares addresses, which needs ChosenPaint to return a reference into the same list as
    // Paints; a copy would never match. The test comes before the one for owned, or the paint in
    // use would offer "Use".
    if (&paint == &chosen) {
      ShowButton(row, UIText("In use"), kLabel, false);
    } else if (owned) {
      ShowButton(row, UIText("Use"), kLabel, true);
    } else {
      ShowPrice(row, paint.price);
    }
  }
  const Row boost = RowOf(headStartItem.Get());
  if (boost.name) boost.name->SetText(UIText(ShopGoods::kHeadStartNameKey));
  if (boost.note) boost.note->SetText(UIText("A level up at the next start"));
  // One head start can wait at a time, so the button stays dead until a level start has consumed
  // it.
  if (Shop::HeadStartPending()) {
    ShowButton(boost, UIText("Ready"), kLabel, false);
  } else {
    ShowPrice(boost, ShopGoods::kHeadStartPrice);
  }
}

void ShopUIForm::OnButtonClick(UIFormBase& sender, const std::string& btId) {
  UIFormBase::OnButtonClick(sender, btId);
  if (btId == kHeadStartTag) {
    ClickHeadStart();
    return;
  }
  // Other ids are not the shop's own and pass without a warning.
  if (!btId.starts_with(kPaintTag)) return;
  size_t index = 0;
  const char* digits = btId.data() + kPaintTag.size();
  // The whole rest of the id must be a number within the list. "PAINT2" gives index 2, while
  // "PAINT", "PAINT2x" and an index past the last paint end in the warning.
  const auto [end, error] = std::from_chars(digits, btId.data() + btId.size(), index);
  const auto paints = ShopGoods::Paints();
  if (error != std::errc() || end != btId.data() + btId.size() || index >= paints.size()) {
    eng::Log::Warning("ShopUIForm: no paint for the button '{}'.", btId);
    return;
  }
  ClickPaint(paints[index]);
}

// An owned paint is put on at once, without a dialog; a new one has to go through Confirm.
void ShopUIForm::ClickPaint(const ShopPaint& paint) {
  if (Shop::IsOwned(paint)) {
    Shop::SelectPaint(paint.id);
    ShopVehiclePaint::RepaintPlayer();
    Refresh();
    return;
  }
  // The action runs after this call has returned, so it keeps its own copy of the id instead of a
  // reference to the paint.
  const std::string id(paint.id);
  Confirm(UIText(paint.nameKey), paint.price, [id] {
    // The vehicle is repainted only after a purchase that went through.
    if (Shop::BuyPaint(id) == ShopResult::Done) ShopVehiclePaint::RepaintPlayer();
  });
}

void ShopUIForm::ClickHeadStart() {
  if (Shop::HeadStartPending()) return;
  Confirm(UIText(ShopGoods::kHeadStartNameKey), ShopGoods::kHeadStartPrice, [] { Shop::BuyHeadStart(); });
}

// Tests the balance before asking, so a player short of money gets a toast in place of a dialog.
// The purchase itself is left to the buy function, which runs when the player accepts.
void ShopUIForm::Confirm(const std::string& name, int price, std::function<void()> buy) {
  if (!GF::UI) return;
  if (!Shop::CanAfford(price)) {
    UIExtension::ShowToast(*GF::UI, UIText("Not enough money."));
    return;
  }
  auto parms = NewUIParms();
  parms->Set(UIParmKey::Title, name);
  // The amount is wrapped in colour markup, so it stands out in gold within the translated
  // sentence.
  const std::string coins = "<color=#FFD64A>" + UtilityExt::Valuer::ToCoins(price) + "</color>";
  parms->Set(UIParmKey::Content, Replace(Replace(UIText("Buy {0} for {1} coins?"), "{0}", name), "{1}", coins));
  // The form may be gone by the time the player answers. The purchase still runs then, and just
  // the redraw is skipped.
  eng::Ref<ShopUIForm> self(this);
  parms->Set(UIParmKey::PositiveAction, UIAction([self, buy = std::move(buy)] {
               buy();
               if (self) self->Refresh();
             }));
  // Declining needs no work, as nothing has been spent or changed before the positive action.
  parms->Set(UIParmKey::NegativeAction, UIAction([] {}));
  UIExtension::ShowDialog(*GF::UI, UIViews::CommonDialog, parms);
}

}  // namespace game
