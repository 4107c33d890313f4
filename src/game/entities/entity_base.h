// The base of every game entity logic: keeps the entity id and the parameter dictionary of the current
// show, and places the entity from the common keys ("position", "rotation", "localScale", "layer").
// Instances are pooled, so a subclass sets every per-show value again in OnShow.
#pragma once

#include <any>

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

  int id_ = 0;
  EntityParmsPtr parms_;
};

}  // namespace game
