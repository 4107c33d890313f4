// The player's purchases, kept in the settings store beside the progress (saved with it):
//   "Shop.Paint.Owned"      string, ids of the bought paints, comma-separated (the factory paint is
//                           always owned and never listed)
//   "Shop.Paint"            string, id of the chosen paint; an absent, unknown or unowned id reads as
//                           the factory paint
//   "Shop.Boost.HeadStart"  int 0 or 1, a head start waiting for the next level
//   "Shop.Spent"            int, all money ever spent in the shop (read by the simulator's records)
// Money is paid through the user data's MONEY, so the menu's balance follows, and never goes below 0:
// a good that costs more than the balance is refused and nothing changes.
#pragma once

#include <string_view>

#include "game/progress/shop_goods.h"

namespace game {

enum class ShopResult {
  Done,
  NotEnoughMoney,
  AlreadyOwned,  // a paint bought before; a head start that is already waiting
  NotOwned,      // a paint chosen before it is bought
  Unknown,       // an id the catalogue does not hold
  NoStore,       // the settings store or the user data is missing
};

class Shop {
 public:
  static constexpr std::string_view kPaintOwnedKey = "Shop.Paint.Owned";
  static constexpr std::string_view kPaintKey = "Shop.Paint";
  static constexpr std::string_view kHeadStartKey = "Shop.Boost.HeadStart";
  static constexpr std::string_view kSpentKey = "Shop.Spent";

  static bool IsOwned(const ShopPaint& paint);
  static const ShopPaint& ChosenPaint();
  static bool CanAfford(int price);

  // Pays, adds the paint to the owned ones and chooses it.
  static ShopResult BuyPaint(std::string_view id);
  // Chooses an owned paint, for free.
  static ShopResult SelectPaint(std::string_view id);

  static ShopResult BuyHeadStart();
  static bool HeadStartPending();
  // Takes the waiting head start; false when none waits.
  static bool ConsumeHeadStart();

  static int Spent();

 private:
  // Takes `price` off the money and adds it to the spent counter; false (nothing changed) when the
  // balance is short.
  static bool Pay(int price);
};

}  // namespace game
