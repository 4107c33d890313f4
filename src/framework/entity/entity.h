// The framework's entity: a component on the root node of every instance the entity manager built.
// It names the current show (id, asset, logic class, group) and leads to the logic. A pooled instance
// keeps its entity component and gets a new id at its next show, so a holder that outlives a show
// keeps the id and asks the manager (IsValidEntity, HasEntity) before it uses the entity again.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace fw {

class EntityGroup;
class EntityLogic;
class EntityManager;

class Entity : public eng::Component {
 public:
  int Id() const { return id_; }
  const std::string& EntityAssetName() const { return assetName_; }
  // The class name the logic was created by.
  const std::string& LogicTypeName() const { return logicTypeName_; }
  EntityLogic* Logic() const { return logic_; }
  EntityGroup* Group() const { return group_; }
  EntityManager* Manager() const { return manager_; }

 private:
  friend class EntityManager;
  int id_ = 0;
  std::string assetName_;
  std::string logicTypeName_;
  EntityLogic* logic_ = nullptr;
  EntityGroup* group_ = nullptr;
  EntityManager* manager_ = nullptr;
};

}  // namespace fw
