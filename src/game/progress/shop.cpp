/*
 * Buys and selects goods by reading and writing the settings store afresh on each call, with no
 * copy kept here. A buying call first checks that settings and user data exist, then that the good
 * is not yet held, then pays, and grants the good after that, so a refusal leaves the records as
 * they were.
 */
#include "game/progress/shop.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "framework/setting/setting_manager.h"
#include "game/core/gf.h"
#include "game/data/saturating.h"
#include "game/progress/user_data_component.h"

namespace game {
namespace {

bool HasStore() {
  if (GF::Setting && GF::UserData) return true;
  eng::Log::Error("Shop: the settings store and the user data are both needed.");
  return false;
}

std::vector<std::string> OwnedIds() {
  std::vector<std::string> ids;
  const std::string stored = GF::Setting->GetString(Shop::kPaintOwnedKey, "");
  size_t start = 0;
  while (start <= stored.size()) {
    // The last id has no comma after it, so npos is capped to the length: for "Lime", comma is 4,
    // start becomes 5 and the loop ends. Empty pieces are skipped.
    const size_t comma = std::min(stored.find(',', start), stored.size());
    if (comma > start) ids.push_back(stored.substr(start, comma - start));
    start = comma + 1;
  }
  return ids;
}

}  // namespace

bool Shop::IsOwned(const ShopPaint& paint) {
  if (paint.IsFactory()) return true;
  if (!GF::Setting) return false;
  for (const std::string& id : OwnedIds()) {
    if (id == paint.id) return true;
  }
  return false;
}

const ShopPaint& Shop::ChosenPaint() {
  if (!GF::Setting) return ShopGoods::FactoryPaint();
  const ShopPaint* paint = ShopGoods::FindPaint(GF::Setting->GetString(kPaintKey, ""));
  return paint && IsOwned(*paint) ? *paint : ShopGoods::FactoryPaint();
}

bool Shop::CanAfford(int price) { return GF::UserData && price <= GF::UserData->MONEY(); }

// Both pointers are used unchecked, so callers run HasStore first. With 150 in hand, a price of
// 120 leaves 30 and raises the spent counter by 120.
bool Shop::Pay(int price) {
  const int money = GF::UserData->MONEY();
  // A negative price would pass the balance test and add money.
  if (price < 0 || price > money) return false;
  GF::UserData->SetMONEY(Saturating::Sub(money, price));
  GF::Setting->SetInt(kSpentKey, Saturating::Add(Spent(), price));
  return true;
}

ShopResult Shop::BuyPaint(std::string_view id) {
  if (!HasStore()) return ShopResult::NoStore;
  const ShopPaint* paint = ShopGoods::FindPaint(id);
  if (!paint) return ShopResult::Unknown;
  if (IsOwned(*paint)) return ShopResult::AlreadyOwned;
  if (!Pay(paint->price)) return ShopResult::NotEnoughMoney;
  std::string owned = GF::Setting->GetString(kPaintOwnedKey, "");
  // The first id is stored without a leading comma; the ownership check above keeps an id from
  // being listed twice.
  GF::Setting->SetString(kPaintOwnedKey, owned.empty() ? std::string(id) : owned + "," + std::string(id));
  GF::Setting->SetString(kPaintKey, std::string(id));
  eng::Log::Info("Shop: bought the paint {} for {}.", id, paint->price);
  return ShopResult::Done;
}

ShopResult Shop::SelectPaint(std::string_view id) {
  if (!HasStore()) return ShopResult::NoStore;
  const ShopPaint* paint = ShopGoods::FindPaint(id);
  if (!paint) return ShopResult::Unknown;
  if (!IsOwned(*paint)) return ShopResult::NotOwned;
  GF::Setting->SetString(kPaintKey, std::string(id));
  return ShopResult::Done;
}

ShopResult Shop::BuyHeadStart() {
  if (!HasStore()) return ShopResult::NoStore;
  if (HeadStartPending()) return ShopResult::AlreadyOwned;
  if (!Pay(ShopGoods::kHeadStartPrice)) return ShopResult::NotEnoughMoney;
  GF::Setting->SetInt(kHeadStartKey, 1);
  eng::Log::Info("Shop: bought a head start for {}.", ShopGoods::kHeadStartPrice);
  return ShopResult::Done;
}

bool Shop::HeadStartPending() { return GF::Setting && GF::Setting->GetInt(kHeadStartKey, 0) > 0; }

bool Shop::ConsumeHeadStart() {
  if (!HeadStartPending()) return false;
  // Cleared before success is reported, so one purchase is used once; the pending check also
  // covers a null settings store.
  GF::Setting->SetInt(kHeadStartKey, 0);
  return true;
}

int Shop::Spent() { return GF::Setting ? std::max(0, GF::Setting->GetInt(kSpentKey, 0)) : 0; }

}  // namespace game
