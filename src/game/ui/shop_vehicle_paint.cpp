/*
 * Recolours vehicle skins when their entities appear. A component on the framework's node holds
 * one subscription to the show-success event, and its handler passes player entities to Apply.
 * Apply has MarkLivery record the factory colour in the materials before it writes a paint,
 * because that colour could not be recovered once overwritten. RepaintPlayer takes the same path
 * for a vehicle already on show.
 */
#include "game/ui/shop_vehicle_paint.h"

#include "engine/core/node.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "framework/entity/entity.h"
#include "framework/entity/entity_events.h"
#include "framework/event/event_manager.h"
#include "game/core/gf.h"
#include "game/progress/shop.h"
#include "game/vehicles/player_entity.h"
#include "game/world/level_entity.h"

namespace game {
namespace {

// Marks the skin's livery parts on their first painting; false for a skin without a bed wall.
bool MarkLivery(eng::Node& body) {
  eng::Node* wall = body.Find("BedWallL");
  auto* wallRenderer = wall ? wall->GetComponent<eng::Renderer>() : nullptr;
  const auto wallMaterial = wallRenderer ? wallRenderer->SharedMaterial() : nullptr;
  if (!wallMaterial) return false;
  // The bed wall's mark stands for the whole body. Marking again after a paint would record that
  // paint as the factory colour.
  if (wallMaterial->HasColor(ShopVehiclePaint::kLiveryColor)) return true;
  const eng::Color livery = wallMaterial->GetColor();
  for (eng::Renderer* part : body.GetComponentsInChildren<eng::Renderer>(true)) {
    const auto shared = part->SharedMaterial();
    // The match is exact: a part in any other colour stays unmarked, and Apply then passes over
    // it.
    if (!shared || shared->GetColor() != livery) continue;
    if (eng::Material* own = part->GetMaterial(0)) own->SetColor(ShopVehiclePaint::kLiveryColor, livery);
  }
  return true;
}

}  // namespace

void ShopVehiclePaint::Install(GF& gf) {
  if (!GF::Event) return;
  auto* painter = gf.GetNode().GetComponent<ShopVehiclePaint>();
  if (!painter) painter = gf.GetNode().AddComponent<ShopVehiclePaint>();
  // A restarted framework has a new bus; the old subscription then reads inactive.
  if (painter->shown_.Active()) return;
  painter->shown_ = GF::Event->Subscribe<fw::ShowEntitySuccessEventArgs>([](fw::ShowEntitySuccessEventArgs& e) {
    fw::Entity* entity = e.Entity();
    // An entity whose id differs from the event's is skipped, so an event does not paint an object
    // that now stands for something else.
    if (!entity || entity->Id() != e.EntityId()) return;
    if (auto* vehicle = dynamic_cast<PlayerEntity*>(entity->Logic())) Apply(*vehicle);
  });
}

void ShopVehiclePaint::Apply(PlayerEntity& vehicle) {
  eng::Node* skins = vehicle.GetNode().Find("Skins");
  if (!skins) return;
  const ShopPaint& paint = vehicle.IsLocalPlayer() ? Shop::ChosenPaint() : ShopGoods::FactoryPaint();
  // Goes through each skin under the node, without asking which one is in use.
  for (size_t i = 0; i < skins->ChildCount(); ++i) {
    eng::Node* body = skins->Child(i)->Find("Body");
    if (!body || !MarkLivery(*body)) continue;
    for (eng::Renderer* part : body->GetComponentsInChildren<eng::Renderer>(true)) {
      const auto shared = part->SharedMaterial();
      if (!shared || !shared->HasColor(kLiveryColor)) continue;
      eng::Material* own = part->GetMaterial(0);
      // The factory paint reads the recorded colour back from the part's own material, so each
      // skin returns to its own livery.
      if (own) own->SetColor(paint.IsFactory() ? own->GetColor(kLiveryColor) : paint.color);
    }
  }
}

void ShopVehiclePaint::RepaintPlayer() {
  LevelEntity* level = LevelEntity::Instance();
  if (PlayerEntity* player = level ? level->Player() : nullptr) Apply(*player);
}

}  // namespace game
