// The head start bought in the shop, taken when a level starts: the player's vehicle begins one
// upgrade level up. It stays waiting when there is no vehicle yet or the vehicle is at the top level.
#pragma once

namespace game {

class PlayerEntity;

struct ShopStartBoost {
  // True when the head start was applied (and consumed).
  static bool Apply(PlayerEntity* player);
};

}  // namespace game
