/*
 * Places a shown entity from its parameter dictionary and undoes what a pooled instance carries
 * over between shows. OnShow puts the recorded layers back before it applies the keys, so a
 * "layer" key holds for that show only. OnHide stops the tweens, then empties and drops the
 * dictionary.
 */
#include "game/entities/entity_base.h"

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"
#include "framework/entity/entity.h"

namespace game {

void EntityBase::OnInit(const std::any& userData) {
  fw::EntityLogic::OnInit(userData);
  id_ = Entity()->Id();
}

void EntityBase::OnShow(const std::any& userData) {
  fw::EntityLogic::OnShow(userData);
  id_ = Entity()->Id();
  RestoreLayers();
  // The pointer form of any_cast gives null for an empty or differently typed value instead of
  // throwing; the second test covers a null EntityParmsPtr.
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

void EntityBase::RestoreLayers() {
  if (!layersTaken_) {
    layersTaken_ = true;
    std::vector<eng::Node*> pending{&GetNode()};
    while (!pending.empty()) {
      eng::Node* node = pending.back();
      pending.pop_back();
      // Nodes attached after the first show are not in this list, so later shows leave their
      // layers alone.
      assetLayers_.emplace_back(node, node->Layer());
      for (size_t i = 0; i < node->ChildCount(); ++i) pending.push_back(node->Child(i));
    }
    return;
  }
  for (const auto& [node, layer] : assetLayers_) {
    if (eng::Node* n = node.Get()) n->SetLayer(layer);
  }
}

void EntityBase::StopTweens() {
  // A world that never made a tween has none to stop.
  eng::TweenManager* found = GetNode().GetWorld().FindSystem<eng::TweenManager>();
  if (!found) return;
  eng::TweenManager& tweens = *found;
  tweens.Kill(this);
  std::vector<eng::Node*> pending{&GetNode()};
  while (!pending.empty()) {
    eng::Node* node = pending.back();
    pending.pop_back();
    // Tweens are killed by target, so those aimed at a node need a call of their own besides the
    // one for this logic.
    tweens.Kill(node);
    for (size_t i = 0; i < node->ChildCount(); ++i) pending.push_back(node->Child(i));
  }
}

void EntityBase::OnHide(bool isShutdown, const std::any& userData) {
  fw::EntityLogic::OnHide(isShutdown, userData);
  StopTweens();
  // Clear empties the dictionary for every holder of the shared pointer and destroys the callbacks
  // in it; reset alone would only drop this reference.
  if (parms_) parms_->Clear();
  parms_.reset();
}

}  // namespace game
