#include "game/entities/particle_entity.h"

#include "engine/core/layers.h"
#include "engine/render/particle_system.h"
#include "framework/entity/entity.h"
#include "game/entities/entity_extension.h"

namespace game {

void ParticleEntity::SetParticlesSortLayer(int layer) {
  for (eng::ParticleSystem* p : GetNode().GetComponentsInChildren<eng::ParticleSystem>(true)) p->SetSortingOrder(layer);
}

void ParticleEntity::OnShow(const std::any& userData) {
  EntityBase::OnShow(userData);
  autoHide_ = true;
  lifeTime_ = kDefaultLifeTime;
  // Effects always draw on the effects layer, whatever the show asked for.
  GetNode().SetLayerRecursively(eng::Layers::NameToLayer("TransparentFX"));
  // A pooled effect shown again starts its particles afresh.
  for (eng::ParticleSystem* p : GetNode().GetComponentsInChildren<eng::ParticleSystem>()) p->Play(false);

  const EntityParmMap* parms = EntityParms();
  if (!parms) return;
  if (const float* life = parms->Find(EntityParmKey::LifeTime)) {
    lifeTime_ = *life;
    autoHide_ = *life > 0.0f;
  }
  if (const int* sort = parms->Find(EntityParmKey::SortLayer)) SetParticlesSortLayer(*sort);
  if (const auto* onShow = parms->Find(EntityParmKey::OnShowLogic); onShow && *onShow) {
    // A copy: a callback that hides the entity empties the dictionary that holds it.
    const EntityLogicCallback callback = *onShow;
    callback(*this);
  }
}

void ParticleEntity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  EntityBase::OnUpdate(elapseSeconds, realElapseSeconds);
  if (!autoHide_) return;
  lifeTime_ -= elapseSeconds;
  if (lifeTime_ <= 0.0f) EntityExtension::HideEntitySafe(*Entity()->Manager(), this);
}

}  // namespace game
