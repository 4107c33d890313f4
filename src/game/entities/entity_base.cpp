#include "game/entities/entity_base.h"

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "framework/entity/entity.h"

namespace game {

void EntityBase::OnInit(const std::any& userData) {
  fw::EntityLogic::OnInit(userData);
  id_ = Entity()->Id();
}

void EntityBase::OnShow(const std::any& userData) {
  fw::EntityLogic::OnShow(userData);
  id_ = Entity()->Id();
  const EntityParmsPtr* parms = std::any_cast<EntityParmsPtr>(&userData);
  if (!parms || !*parms) return;
  parms_ = *parms;
  ApplyPlacement(*parms_);
}

void EntityBase::ApplyPlacement(const EntityParmMap& parms) {
  eng::Node& node = GetNode();
  if (const eng::Vec3* p = parms.Find(EntityParmKey::position)) node.SetPosition(*p);
  if (const eng::Vec3* r = parms.Find(EntityParmKey::rotation)) node.SetEulerAngles(*r);
  if (const eng::Vec3* s = parms.Find(EntityParmKey::localScale)) node.SetLocalScale(*s);
  if (const std::string* name = parms.Find(EntityParmKey::layer)) {
    const int layer = eng::Layers::NameToLayer(*name);
    if (layer < 0) {
      eng::Log::Warning("Entity '{}': there is no layer named '{}'.", id_, *name);
    } else {
      node.SetLayerRecursively(layer);
    }
  }
}

void EntityBase::OnHide(bool isShutdown, const std::any& userData) {
  fw::EntityLogic::OnHide(isShutdown, userData);
  if (parms_) parms_->Clear();
  parms_.reset();
}

}  // namespace game
