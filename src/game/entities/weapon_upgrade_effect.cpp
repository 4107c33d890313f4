#include "game/entities/weapon_upgrade_effect.h"

#include "framework/entity/entity.h"
#include "framework/entity/entity_manager.h"
#include "game/entities/entity_extension.h"
#include "game/entities/particle_entity.h"
#include "game/entities/weapon_entity.h"

namespace game {

int WeaponUpgradeEffect::Show(fw::EntityManager& eCom, WeaponEntity& weapon) {
  auto parms = NewEntityParms();
  parms->Set(EntityParmKey::position, weapon.GetNode().Position());
  parms->Set(EntityParmKey::LifeTime, kLifeTime);
  // The effect loads on a later frame; by then the weapon may have been hidden, or shown again for
  // another vehicle under a new id.
  parms->Set(EntityParmKey::OnShowLogic,
             [weaponRef = eng::Ref<WeaponEntity>(&weapon), weaponId = weapon.Id()](EntityBase& effect) {
               WeaponEntity* target = weaponRef.Get();
               if (!WeaponEntity::StillShown(target, weaponId)) return;
               effect.Entity()->Manager()->AttachEntity(*effect.Entity(), *target->Entity());
               effect.GetNode().SetLocalPosition(eng::Vec3(0.0f));
               effect.GetNode().SetRotation(eng::IdentityQuat());
             });
  return EntityExtension::ShowEntity<ParticleEntity>(eCom, kAssetName, Const::EntityGroup::Effect, std::move(parms));
}

}  // namespace game
