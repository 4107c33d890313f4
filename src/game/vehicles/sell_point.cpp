#include "game/vehicles/sell_point.h"

#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "game/vehicles/player_entity.h"

namespace game {

void SellPoint::OnTriggerStay(eng::Collider& other) {
  const float now = GetTime().GameTime();
  if (now - lastSellTime < sellInterval) return;
  // Only a drum sells: the vehicle's body passing through does not.
  if (!other.GetNode().CompareTag("Grind")) return;
  PlayerEntity* vehicle = other.GetNode().GetComponentInParent<PlayerEntity>();
  if (!vehicle || !vehicle->IsLocalPlayer()) return;
  vehicle->SellFrags(eachSellNum, sellStonePoint.Get());
  lastSellTime = now;
}

}  // namespace game
