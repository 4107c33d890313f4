// The base of every game entity logic: keeps the entity id and the parameter dictionary of the current
// show, and places the entity from the common keys ("position", "rotation", "localScale", "layer").
// Instances are pooled, so a subclass sets every per-show value again in OnShow. The base does its
// share: every show starts with the layers the instance had at its first show (an earlier show may
// have moved it to another layer), and a hide stops the animations on the entity's nodes, which would
// otherwise keep moving the pooled instance, or the next show of it.
#pragma once

#include <any>
#include <utility>
#include <vector>

#include "engine/core/ref.h"

#include "framework/entity/entity_logic.h"
#include "game/entities/entity_parms.h"

namespace game {

class EntityBase : public fw::EntityLogic {
 public:
  // The framework entity's id, refreshed at init and at every show.
  int Id() const { return id_; }
  // The dictionary of the current show; null when the show passed none, and after the hide.
  EntityParmMap* EntityParms() const { return parms_.get(); }

  void OnInit(const std::any& userData) override;
  // `userData` is the show's EntityParmsPtr (or nothing).
  void OnShow(const std::any& userData) override;
  void OnHide(bool isShutdown, const std::any& userData) override;

 private:
  void ApplyPlacement(const EntityParmMap& parms);
  // Records the subtree's layers at the first show and puts them back at every later one.
  void RestoreLayers();
  void StopTweens();

  int id_ = 0;
  EntityParmsPtr parms_;
  bool layersTaken_ = false;
  std::vector<std::pair<eng::Ref<eng::Node>, int>> assetLayers_;
};

}  // namespace game
