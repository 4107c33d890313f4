/*
 * Ties class names to types in two registries. A component is registered with a reader that fills
 * its members from prefab fields, using the member's current value as the default; a logic is
 * registered by name alone. The weapon and bullet classes appear in both lists, so a new one needs
 * an entry in each, while MuzzleFlash is a component only.
 */
#include "game/entities/weapon_registration.h"

#include <string>
#include <vector>

#include "engine/anim/anim_registration.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/field_reader.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "framework/entity/entity_logic_registry.h"
#include "game/entities/bullet_entity.h"
#include "game/entities/muzzle_flash.h"
#include "game/entities/soldier_entity.h"
#include "game/entities/spaceship_entity.h"
#include "game/entities/tank_entity.h"
#include "game/entities/weapon_entity.h"

namespace game {
namespace {

// T must have an _EmissionColor string, which the classes derived from WeaponEntity inherit. A
// prefab without the field keeps the member's initial value.
template <typename T>
void RegisterWeapon(eng::ComponentRegistry& registry, const char* name) {
  registry.Register<T>(
      name, [](T& c, eng::FieldReader& f) { c._EmissionColor = f.String("_EmissionColor", c._EmissionColor); });
}

// The sprite renderers of the named nodes; a node without one is logged and left out.
std::vector<eng::SpriteRenderer*> SpritesOf(const std::vector<eng::Node*>& nodes, const char* field) {
  // The result can be shorter than the input: three nodes, one of them without a renderer, give
  // two entries in the same order. No entry is null.
  std::vector<eng::SpriteRenderer*> out;
  for (eng::Node* node : nodes) {
    if (eng::SpriteRenderer* sprite = node->GetComponent<eng::SpriteRenderer>()) {
      out.push_back(sprite);
    } else {
      eng::Log::Error("MuzzleFlash field '{}': node '{}' has no SpriteRenderer.", field, node->Path());
    }
  }
  return out;
}

void ReadMuzzleFlash(MuzzleFlash& c, eng::FieldReader& f) {
  // These callbacks write through a reference to `c`, so the component must still exist at the
  // same address when the reader calls them.
  f.NodeRef("flashHolder", [&c](eng::Node* n) { c.flashHolder = n; });
  f.NodeRefList("flashSprites", [&c](std::vector<eng::Node*> nodes) {
    // Cleared first, so a repeated call replaces the list instead of adding to it. What is kept is
    // each renderer's texture at that moment, not the renderer.
    c.flashSprites.clear();
    for (eng::SpriteRenderer* s : SpritesOf(nodes, "flashSprites")) c.flashSprites.push_back(s->GetTexture());
  });
  f.NodeRefList("spriteRenderers",
                [&c](std::vector<eng::Node*> nodes) { c.spriteRenderers = SpritesOf(nodes, "spriteRenderers"); });
  c.flashTime = f.Float("flashTime", c.flashTime);
}

}  // namespace

void RegisterWeaponComponents(eng::ComponentRegistry& registry) {
  eng::RegisterAnimComponents(registry);
  RegisterWeapon<WeaponEntity>(registry, "WeaponEntity");
  RegisterWeapon<TankEntity>(registry, "TankEntity");
  RegisterWeapon<SoldierEntity>(registry, "SoldierEntity");
  RegisterWeapon<SpaceshipEntity>(registry, "SpaceshipEntity");
  registry.Register<BulletEntity>("BulletEntity", [](BulletEntity& c, eng::FieldReader& f) {
    c.lifeTimeMax = f.Float("lifeTimeMax", c.lifeTimeMax);
    c.rotateSmooth = f.Float("rotateSmooth", c.rotateSmooth);
  });
  registry.Register<MuzzleFlash>("MuzzleFlash", ReadMuzzleFlash);
}

void RegisterWeaponLogics(fw::EntityLogicRegistry& registry) {
  registry.Register<WeaponEntity>("WeaponEntity");
  registry.Register<TankEntity>("TankEntity");
  registry.Register<SoldierEntity>("SoldierEntity");
  registry.Register<SpaceshipEntity>("SpaceshipEntity");
  registry.Register<BulletEntity>("BulletEntity");
}

}  // namespace game
