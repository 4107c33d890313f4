/*
 * Converts world positions to screen fractions, pins rects to such fractions and collects the
 * rival vehicles, keeping no state between calls.
 */
#include "game/ui/hud_screen.h"

#include "engine/core/node.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "framework/entity/entity.h"
#include "framework/entity/entity_manager.h"
#include "game/core/gf.h"
#include "game/vehicles/player_entity.h"
#include "game/world/level_entity.h"

namespace game {

bool ViewportPointOf(const eng::World& world, const eng::Vec3& position, eng::Vec2& out, bool& behind) {
  const eng::Camera* camera = eng::Camera::Main(world);
  // `out` and `behind` stay untouched here, so callers must not read them after a false.
  if (!camera) return false;
  const eng::Vec3 v = camera->WorldToViewportPoint(position);
  // Behind the camera both axes are flipped: (0.3, 0.8) becomes (0.7, 0.2).
  behind = v.z < 0.0f;
  out = behind ? eng::Vec2(1.0f - v.x, 1.0f - v.y) : eng::Vec2(v.x, v.y);
  return true;
}

void PlaceAtViewport(eng::RectTransform& rect, const eng::Vec2& viewport) {
  rect.SetAnchors(viewport, viewport);
  rect.SetAnchoredPosition(eng::Vec2(0.0f));
}

std::vector<PlayerEntity*> RivalsInPlay() {
  std::vector<PlayerEntity*> out;
  const LevelEntity* level = LevelEntity::Instance();
  if (!level || !GF::Entity) return out;
  const PlayerEntity* me = level->Player();
  for (int id : level->PlayersIdList()) {
    fw::Entity* entity = GF::Entity->GetEntity(id);
    auto* vehicle = entity ? dynamic_cast<PlayerEntity*>(entity->Logic()) : nullptr;
    // IsLocalPlayer is needed besides the comparison with `me`, which is null until the player's
    // vehicle has shown.
    if (vehicle && vehicle != me && !vehicle->Destroyed() && !vehicle->IsLocalPlayer()) out.push_back(vehicle);
  }
  return out;
}

}  // namespace game
