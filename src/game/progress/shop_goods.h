// What the shop sells for money: paints for the player's vehicle (bought once, then chosen for free)
// and the head start, one upgrade level at the start of the next level, bought per use. Prices are
// set against what a level pays (its sales and the result screen's 10): a paint after a few levels,
// the head start after about one.
#pragma once

#include <span>
#include <string_view>

#include "engine/core/color.h"

namespace game {

struct ShopPaint {
  // Kept in the settings store ("Shop.Paint", "Shop.Paint.Owned"): never rename a shipped one.
  std::string_view id;
  // Dictionary key of its name.
  std::string_view nameKey;
  eng::Color color;
  int price = 0;
  // The factory paint keeps each skin's own livery; it is owned from the start.
  bool IsFactory() const { return price == 0; }
};

struct ShopGoods {
  static constexpr std::string_view kFactoryPaintId = "Factory";
  static constexpr int kHeadStartPrice = 60;
  static constexpr std::string_view kHeadStartNameKey = "Head start";

  // The factory paint first, then the others by price.
  static std::span<const ShopPaint> Paints();
  // Null for an id the catalogue does not hold.
  static const ShopPaint* FindPaint(std::string_view id);
  static const ShopPaint& FactoryPaint() { return Paints().front(); }
};

}  // namespace game
