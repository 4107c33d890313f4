#include "game/progress/shop_goods.h"

#include <array>

namespace game {
namespace {

constexpr std::array<ShopPaint, 4> kPaints{{
    // Its colour is the first skin's livery, for the shop's swatch.
    {ShopGoods::kFactoryPaintId, "Factory paint", eng::Color(0.8f, 0.609f, 0.191f), 0},
    {"Lime", "Lime green", eng::Color(0.42f, 0.80f, 0.20f), 120},
    {"Candy", "Candy pink", eng::Color(0.93f, 0.32f, 0.60f), 200},
    {"Frost", "Frost white", eng::Color(0.90f, 0.93f, 0.96f), 300},
}};

}  // namespace

std::span<const ShopPaint> ShopGoods::Paints() { return kPaints; }

const ShopPaint* ShopGoods::FindPaint(std::string_view id) {
  for (const ShopPaint& paint : kPaints) {
    if (paint.id == id) return &paint;
  }
  return nullptr;
}

}  // namespace game
