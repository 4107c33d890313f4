// The entity manager: shows entities from prefab assets into named, pooled groups and runs their logic.
//
// ShowEntity(id, logic class, asset, group, priority, userData) returns at once; the entity is
// "loading" until the show completes on a later frame's Update: a hidden instance of the same asset in
// the group's pool is reused, else the asset is read through the resource manager and built (a parsed
// asset is kept while an instance of it is shown, loading or pooled, so a second instance needs no
// read; once the last one is destroyed it is let go, and the freed heap is given back to the system).
// The logic class is created by name from the logic registry (or a logic of exactly that class
// already in the asset is used); OnInit runs on the
// instance's first show, OnShow on every show, then ShowEntitySuccessEventArgs is fired. Any failure
// fires ShowEntityFailureEventArgs instead. Of several shows ready in one update, higher priority
// completes first.
//
// Hiding a loading entity cancels its show (no OnShow, no event). Hiding a shown entity hides its
// attached children first, detaches it from its parent, calls OnHide, deactivates the node and parks
// it for reuse from the next update on. Entity ids are the caller's; an id that is shown or loading
// cannot be shown again.
#pragma once

#include <any>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/assets/prefab.h"
#include "engine/assets/prefab_cache.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "framework/entity/entity.h"
#include "framework/entity/entity_group.h"
#include "framework/entity/entity_logic.h"
#include "framework/entity/entity_logic_registry.h"

namespace fw {

class EventManager;
class ResourceManager;

class EntityManager {
 public:
  // Group nodes are made under `instanceRoot` (world roots when null). Both registries must outlive
  // the manager.
  EntityManager(eng::World& world, const eng::ComponentRegistry& components, const EntityLogicRegistry& logics,
                eng::Node* instanceRoot = nullptr);
  ~EntityManager();
  EntityManager(const EntityManager&) = delete;
  EntityManager& operator=(const EntityManager&) = delete;

  void SetResourceManager(ResourceManager* resources) { resources_ = resources; }
  void SetEventManager(EventManager* events) { events_ = events; }
  const EntityLogicRegistry& LogicRegistry() const { return logics_; }

  // Groups. A blank or taken name is refused (false, logged).
  bool AddEntityGroup(const EntityGroupSettings& settings);
  bool HasEntityGroup(std::string_view groupName) const { return GetEntityGroup(groupName) != nullptr; }
  EntityGroup* GetEntityGroup(std::string_view groupName) const;
  std::vector<EntityGroup*> GetAllEntityGroups() const;

  void ShowEntity(int entityId, std::string_view entityLogicType, std::string_view entityAssetName,
                  std::string_view entityGroupName, int priority = 0, std::any userData = {});

  bool IsLoadingEntity(int entityId) const;
  // Shown (from the moment its OnShow starts until its OnHide starts).
  bool HasEntity(int entityId) const { return GetEntity(entityId) != nullptr; }
  // True when `entity` is the shown entity of its current id.
  bool IsValidEntity(const Entity* entity) const;
  Entity* GetEntity(int entityId) const;
  std::vector<Entity*> GetEntities(std::string_view entityAssetName) const;
  std::vector<Entity*> GetAllLoadedEntities() const;
  std::vector<int> GetAllLoadingEntityIds() const;
  size_t EntityCount() const;
  size_t LoadingEntityCount() const { return tasks_.size(); }

  // An unknown id is logged and ignored.
  void HideEntity(int entityId, const std::any& userData = {});
  void HideEntity(Entity& entity, const std::any& userData = {});
  void HideAllLoadingEntities();
  void HideAllLoadedEntities(const std::any& userData = {});

  // Puts `child` under a node of `parent` (the root when the path is empty), keeping its world pose.
  // A child attached elsewhere is detached first. Both must be shown; a parent inside the child's own
  // attached subtree is refused.
  void AttachEntity(int childEntityId, int parentEntityId, std::string_view parentNodePath = {},
                    const std::any& userData = {});
  void AttachEntity(Entity& child, Entity& parent, std::string_view parentNodePath = {}, const std::any& userData = {});
  void AttachEntity(Entity& child, Entity& parent, eng::Node* parentNode, const std::any& userData = {});
  // Back under its group's node, keeping its world pose; nothing for an entity that is not attached.
  void DetachEntity(int childEntityId, const std::any& userData = {});
  void DetachEntity(Entity& child, const std::any& userData = {});
  void DetachChildEntities(Entity& parent, const std::any& userData = {});
  Entity* GetParentEntity(const Entity& child) const;
  std::vector<Entity*> GetChildEntities(const Entity& parent) const;

  // Completes due shows, recycles hidden instances, runs OnUpdate of every shown entity and releases
  // pooled instances as the group settings say.
  void Update(float elapseSeconds, float realElapseSeconds);
  // Cancels loads, hides every entity (OnHide with isShutdown) and destroys the pooled instances.
  void Shutdown();

 private:
  enum class TaskState { Reading, Ready, Failed };
  struct ShowTask {
    int entityId;
    std::string logicType;
    std::string assetName;
    std::string groupName;
    int priority;
    std::any userData;
    long requestFrame;
    std::chrono::steady_clock::time_point started;
    TaskState state;
    std::string error;
    unsigned order;
  };
  enum class Status { Showing, Shown, Hiding };
  struct Record {
    eng::Ref<Entity> entity;
    Status status = Status::Showing;
    int parentId = 0;
    std::vector<int> children;
  };

  void ReadAsset(ShowTask& task);
  void OnAssetRead(int entityId, unsigned order, const std::string& assetName, const std::string& bytes);
  void OnAssetFailed(int entityId, unsigned order, const std::string& error);
  void CompleteDueTasks();
  void CompleteTask(ShowTask task);
  void FailTask(const ShowTask& task, const std::string& error);
  Entity* TakePooled(EntityGroup& group, const std::string& assetName);
  Entity* BuildInstance(const ShowTask& task, EntityGroup& group, std::string& error);
  bool PrepareLogic(Entity& entity, const std::string& logicType, std::string& error);
  void InternalHide(int entityId, bool isShutdown, const std::any& userData);
  void InternalDetach(Record& childRecord, const std::any& userData);
  void Recycle();
  void ReleasePools(float realElapseSeconds);
  // Destroys a pooled or surplus instance, so that its asset and the freed heap can be let go.
  void DestroyInstance(Entity& entity);
  void ForgetUnusedAssets();
  void PruneLost();
  Record* FindRecord(int entityId);
  const Record* FindRecord(int entityId) const;
  Record* FindValid(const Entity& entity);
  eng::PrefabResolver NestedResolver(const std::string& assetName);

  eng::World& world_;
  const eng::ComponentRegistry& components_;
  const EntityLogicRegistry& logics_;
  eng::Ref<eng::Node> instanceRoot_;
  ResourceManager* resources_ = nullptr;
  EventManager* events_ = nullptr;

  std::vector<std::unique_ptr<EntityGroup>> groups_;
  std::vector<ShowTask> tasks_;
  std::map<int, Record> records_;
  // The shown entities an Update calls, kept between frames so that a steady frame does not allocate.
  std::vector<std::pair<int, eng::Ref<Entity>>> updating_;
  std::vector<std::pair<EntityGroup*, eng::Ref<Entity>>> recycle_;
  std::unordered_map<std::string, std::shared_ptr<const eng::Prefab>> prefabs_;
  eng::PrefabCache nestedPrefabs_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);  // reads in flight hold it weakly
  unsigned nextOrder_ = 1;
  float clock_ = 0.0f;       // unscaled seconds of updates, for pool expiry
  long releasedFrame_ = -1;  // the frame an instance was last destroyed, until the next trim
  float lastTrim_ = -1e9f;
};

}  // namespace fw
