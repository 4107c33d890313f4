#include "game/entities/sample_entity.h"

#include "framework/entity/entity.h"
#include "framework/entity/entity_manager.h"

namespace game {

void SampleEntity::OnShow(const std::any& userData) {
  EntityBase::OnShow(userData);
  const EntityParmMap* parms = EntityParms();
  if (!parms) return;
  fw::Entity& self = *Entity();
  if (const auto* onShow = parms->Find(EntityParmKey::OnShowEntity); onShow && *onShow) {
    // A copy: a callback that hides the entity empties the dictionary that holds it.
    const EntityCallback callback = *onShow;
    callback(self);
  }
  fw::EntityManager& manager = *self.Manager();
  // The callback may have hidden the entity already.
  if (!manager.IsValidEntity(&self)) return;
  if (fw::Entity* parent = parms->Get(EntityParmKey::AttachTo, nullptr)) manager.AttachEntity(self, *parent);
}

}  // namespace game
