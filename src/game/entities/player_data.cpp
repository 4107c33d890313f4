#include "game/entities/player_data.h"

#include <algorithm>

#include "engine/core/world.h"

namespace game {

void PlayerData::Start() { PrepareStoneRandomInfo(); }

void PlayerData::PrepareStoneRandomInfo() {
  // Stable, so kinds of equal weight keep the order the level designer gave them.
  std::stable_sort(stoneRandomInfo.begin(), stoneRandomInfo.end(),
                   [](const eng::Vec2i& a, const eng::Vec2i& b) { return a.y < b.y; });
  weightSum_ = 0;
  for (const eng::Vec2i& info : stoneRandomInfo) weightSum_ += info.y;
}

int PlayerData::GetRandomStoneId() {
  if (stoneRandomInfo.empty()) return 1;
  // With every weight 0 the draw is 0 and the first kind is taken.
  const int r = GetWorld().GetRandom().RangeInt(std::min(1, weightSum_), weightSum_);
  int sum = 0;
  for (const eng::Vec2i& info : stoneRandomInfo) {
    sum += info.y;
    if (sum >= r) return info.x;
  }
  return 1;
}

}  // namespace game
