// A named group of entities: the shown ones, and a pool of hidden instances by asset that later shows
// of the same asset reuse. By default a pool keeps every instance for the whole run; a capacity and an
// expiry time make the group release (destroy) surplus or long-unused pooled instances, checked every
// auto-release interval (unscaled seconds). A full pool lets its oldest instance go for the one just
// hidden.
#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/ref.h"

namespace fw {

class Entity;

struct EntityGroupSettings {
  std::string name;
  float instanceAutoReleaseInterval = 60.0f;
  int instanceCapacity = std::numeric_limits<int>::max();  // pooled instances kept
  float instanceExpireTime = std::numeric_limits<float>::infinity();
};

class EntityGroup {
 public:
  EntityGroup(EntityGroupSettings settings, eng::Node* instanceRoot)
      : settings_(std::move(settings)), instanceRoot_(instanceRoot) {}

  const std::string& Name() const { return settings_.name; }
  float InstanceAutoReleaseInterval() const { return settings_.instanceAutoReleaseInterval; }
  void SetInstanceAutoReleaseInterval(float seconds) { settings_.instanceAutoReleaseInterval = seconds; }
  int InstanceCapacity() const { return settings_.instanceCapacity; }
  void SetInstanceCapacity(int capacity) { settings_.instanceCapacity = capacity < 0 ? 0 : capacity; }
  float InstanceExpireTime() const { return settings_.instanceExpireTime; }
  void SetInstanceExpireTime(float seconds) { settings_.instanceExpireTime = seconds; }

  // The node the group's instances hang under while they are pooled or not attached to another entity.
  eng::Node* InstanceRoot() const { return instanceRoot_.Get(); }

  // Shown entities, in the order they were shown.
  size_t EntityCount() const;
  std::vector<Entity*> GetAllEntities() const;
  bool HasEntity(int entityId) const;
  // Hidden instances waiting for reuse (all assets, or one).
  size_t PooledCount() const;
  size_t PooledCount(std::string_view assetName) const;

 private:
  friend class EntityManager;
  struct Pooled {
    eng::Ref<Entity> entity;
    float since;  // manager clock when parked
  };

  EntityGroupSettings settings_;
  eng::Ref<eng::Node> instanceRoot_;
  std::vector<eng::Ref<Entity>> shown_;
  std::vector<Pooled> pool_;  // oldest first
  float releaseTimer_ = 0.0f;
};

}  // namespace fw
