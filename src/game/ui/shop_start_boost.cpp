/*
 * Raises the local player's vehicle by one level, then reads the level back: the pending head
 * start is consumed only if the rise took hold.
 */
#include "game/ui/shop_start_boost.h"

#include "engine/core/log.h"
#include "game/progress/shop.h"
#include "game/vehicles/player_entity.h"

namespace game {

bool ShopStartBoost::Apply(PlayerEntity* player) {
  if (!player || !player->IsLocalPlayer() || !Shop::HeadStartPending()) return false;
  const int from = player->PlayerLV();
  player->SetPlayerLV(from + 1);
  if (player->PlayerLV() != from + 1) return false;
  Shop::ConsumeHeadStart();
  eng::Log::Info("Shop: head start, the vehicle starts at level {}.", from + 1);
  return true;
}

}  // namespace game
