#include "game/world/hole_brush.h"

#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/world/stone.h"

namespace game {

void HoleBrush::OnEnable() {
  if (const int brush = eng::Layers::NameToLayer("Brush"); brush >= 0) GetNode().SetLayer(brush);
  StartRoutine(ClearStones());
}

eng::Routine HoleBrush::ClearStones() {
  // By the end of the frame every stone enabled in it has made itself whole, so this is not undone.
  co_await eng::EndOfFrame{};
  const float radius = GetNode().LocalScale().x * 0.5f;
  eng::PhysicsWorld::Of(GetWorld()).OverlapSphere(GetNode().Position(), radius, eng::Layers::Mask({"Stone"}), overlap_);
  for (eng::Collider* collider : overlap_) {
    if (auto* stone = collider->GetNode().GetComponentInParent<Stone>(true)) stone->SetSpawned(true);
  }
  overlap_.clear();
}

}  // namespace game
