// The behaviour of a shown entity: a component on the entity's root node that the entity manager
// creates by class name and drives through the lifecycle below. Overrides call the base first.
//
//   OnInit      once per instance (its first show)
//   OnShow      every show, with the show's user data
//   OnUpdate    every framework update while shown (elapse is game time, realElapse unscaled)
//   OnHide      every hide, before the instance goes back to its group's pool
//   OnAttached / OnDetached        on the parent when a child entity is attached or detached
//   OnAttachTo / OnDetachFrom      on the child
//
// The manager activates the node before OnInit/OnShow and deactivates it after OnHide, and it moves the
// node under its new parent on attach (world pose kept), so overrides only add their own behaviour.
#pragma once

#include <any>

#include "engine/core/component.h"

namespace fw {

class Entity;

class EntityLogic : public eng::Component {
 public:
  // The framework entity this logic belongs to; null before the manager has set it up.
  fw::Entity* Entity() const { return entity_; }
  // Shown (between OnShow and OnHide).
  bool Available() const { return available_; }
  // Whether the entity's nodes are drawn and run; only a shown entity can be made visible.
  bool Visible() const;
  void SetVisible(bool visible);

  virtual void OnInit(const std::any& userData);
  virtual void OnShow(const std::any& userData);
  virtual void OnHide(bool isShutdown, const std::any& userData);
  virtual void OnUpdate(float elapseSeconds, float realElapseSeconds);
  virtual void OnAttached(EntityLogic& childEntity, eng::Node& parentNode, const std::any& userData);
  virtual void OnDetached(EntityLogic& childEntity, const std::any& userData);
  virtual void OnAttachTo(EntityLogic& parentEntity, eng::Node& parentNode, const std::any& userData);
  virtual void OnDetachFrom(EntityLogic& parentEntity, const std::any& userData);

 private:
  friend class EntityManager;
  fw::Entity* entity_ = nullptr;
  bool available_ = false;
  bool initialized_ = false;
};

}  // namespace fw
