/*
 * Turns show requests into live entities and takes them back into pools for reuse. A request sits
 * in tasks_ until a later frame's Update, becomes a Record in records_ while its entity is shown,
 * and moves through recycle_ into the group's pool once hidden. Lifecycle callbacks may call
 * straight back into the manager, so loops walk copies or snapshots and records are looked up
 * again after a callback. Update fixes the order of work: trim memory, drop lost entities, park
 * hidden instances, run logic, complete shows, then release pooled instances. Shutdown hides
 * everything before it destroys the instances.
 */
#include "framework/entity/entity_manager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/assets/prefab_instantiator.h"
#include "engine/core/log.h"
#include "framework/entity/entity_events.h"
#include "framework/event/event_manager.h"
#include "framework/resource/resource_manager.h"

namespace fw {
namespace {

// An empty string is blank too, because all_of is true for an empty range. The parameter is
// unsigned char since isspace is undefined for negative char values.
bool IsBlank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

// The steady clock keeps the duration correct when the wall clock is changed during a load.
float SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
}

// glibc keeps freed heap pages mapped for later allocations; a destroyed level is hundreds of
// thousands of small blocks, so without a trim the process never shrinks back after it.
void GiveBackFreedMemory() {
#if defined(__GLIBC__)
  // The argument 0 asks glibc to keep no extra free space at the top of the heap.
  malloc_trim(0);
#endif
}

// Trims are spaced out: a busy effect pool can destroy an instance every frame.
constexpr float kTrimInterval = 5.0f;

}  // namespace

EntityManager::EntityManager(eng::World& world, const eng::ComponentRegistry& components,
                             const EntityLogicRegistry& logics, eng::Node* instanceRoot)
    : world_(world), components_(components), logics_(logics), instanceRoot_(instanceRoot) {}

// Destroying life_ expires the weak pointers held by reads in flight, so a callback that arrives
// later returns without touching the manager.
EntityManager::~EntityManager() = default;

bool EntityManager::AddEntityGroup(const EntityGroupSettings& settings) {
  if (IsBlank(settings.name)) {
    eng::Log::Error("Entity group name is invalid.");
    return false;
  }
  if (HasEntityGroup(settings.name)) {
    eng::Log::Error("Entity group '{}' is already exist.", settings.name);
    return false;
  }
  // Each group gets its own node, which serves as the resting place for its pooled and detached
  // instances.
  eng::Node* node = world_.CreateNode("Entity Group - " + settings.name, instanceRoot_.Get());
  auto group = std::make_unique<EntityGroup>(settings, node);
  // The constructor stores the settings unchanged; passing the capacity through the setter clamps
  // a negative one to 0. Recycle and ReleasePools cast it to size_t, where -1 would turn into a
  // huge limit.
  group->SetInstanceCapacity(settings.instanceCapacity);
  // Groups are held by unique_ptr, so their addresses stay the same when the vector grows.
  // Entities and recycle_ keep raw group pointers and depend on that.
  groups_.push_back(std::move(group));
  return true;
}

EntityGroup* EntityManager::GetEntityGroup(std::string_view groupName) const {
  for (const auto& g : groups_) {
    if (g->Name() == groupName) return g.get();
  }
  return nullptr;
}

std::vector<EntityGroup*> EntityManager::GetAllEntityGroups() const {
  std::vector<EntityGroup*> out;
  for (const auto& g : groups_) out.push_back(g.get());
  return out;
}

// A duplicate id is only logged, but other bad input still queues a task, in the Failed state. Its
// failure event therefore comes from a later Update, as a failed read's does, and the id counts as
// loading until then.
void EntityManager::ShowEntity(int entityId, std::string_view entityLogicType, std::string_view entityAssetName,
                               std::string_view entityGroupName, int priority, std::any userData) {
  // FindRecord also finds an entity that is in the middle of hiding, so its OnHide cannot show the
  // same id again.
  if (IsLoadingEntity(entityId) || FindRecord(entityId)) {
    eng::Log::Error("Entity id '{}' is already exist.", entityId);
    return;
  }
  ShowTask task{entityId,
                std::string(entityLogicType),
                std::string(entityAssetName),
                std::string(entityGroupName),
                priority,
                std::move(userData),
                world_.GetTime().FrameCount(),
                std::chrono::steady_clock::now(),
                TaskState::Ready,
                {},
                nextOrder_++};
  if (IsBlank(task.assetName)) {
    task.state = TaskState::Failed;
    task.error = "Entity asset name is invalid.";
  } else if (!HasEntityGroup(task.groupName)) {
    task.state = TaskState::Failed;
    task.error = "Entity group '" + task.groupName + "' is not exist.";
  } else if (!logics_.Has(task.logicType)) {
    task.state = TaskState::Failed;
    task.error = "Entity logic '" + task.logicType + "' is not registered.";
  } else if (!prefabs_.contains(task.assetName)) {
    // An asset that is not parsed yet needs a read. When the prefab is already held, the task
    // stays Ready and only waits for its frame.
    task.state = resources_ ? TaskState::Reading : TaskState::Failed;
    if (!resources_) task.error = "There is no resource manager to read '" + task.assetName + "'.";
  }
  tasks_.push_back(std::move(task));
  // The task is queued before the read starts, so a callback that runs before LoadAsset returns
  // still finds it in tasks_.
  if (tasks_.back().state == TaskState::Reading) ReadAsset(tasks_.back());
}

// The callbacks capture the id and order by value, never the task itself, because tasks_ can
// reallocate or lose the task while the read is in flight.
void EntityManager::ReadAsset(ShowTask& task) {
  const int entityId = task.entityId;
  const unsigned order = task.order;
  std::weak_ptr<int> alive = life_;
  LoadAssetCallbacks callbacks;
  callbacks.success = [this, alive, entityId, order](const std::string& assetName, const std::string& bytes, float,
                                                     const void*) {
    if (!alive.expired()) OnAssetRead(entityId, order, assetName, bytes);
  };
  callbacks.failure = [this, alive, entityId, order](const std::string&, const std::string& error, const void*) {
    if (!alive.expired()) OnAssetFailed(entityId, order, error);
  };
  resources_->LoadAsset(task.assetName, std::move(callbacks));
}

void EntityManager::OnAssetRead(int entityId, unsigned order, const std::string& assetName, const std::string& bytes) {
  std::string error;
  // Several shows may each have started a read of one asset. The first result to arrive is parsed,
  // and the later ones reuse that prefab and just become Ready.
  if (!prefabs_.contains(assetName)) {
    if (auto prefab = eng::Prefab::Parse(bytes, assetName)) {
      prefabs_[assetName] = std::move(prefab);
    } else {
      error = "Entity asset '" + assetName + "' is not a prefab file.";
    }
  }
  // The search goes by order, not by id: a show may be cancelled and its id requested again while
  // the first read is running, and the old result must not settle the new task. The parsed prefab
  // is kept even when no task matches.
  auto it = std::find_if(tasks_.begin(), tasks_.end(), [&](const ShowTask& t) { return t.order == order; });
  if (it == tasks_.end() || it->entityId != entityId) return;  // cancelled while reading
  it->state = error.empty() ? TaskState::Ready : TaskState::Failed;
  it->error = std::move(error);
}

void EntityManager::OnAssetFailed(int entityId, unsigned order, const std::string& error) {
  auto it = std::find_if(tasks_.begin(), tasks_.end(), [&](const ShowTask& t) { return t.order == order; });
  if (it == tasks_.end() || it->entityId != entityId) return;
  // Only the state changes here; CompleteDueTasks reports the failure, so it takes its turn by
  // priority with the other due shows.
  it->state = TaskState::Failed;
  it->error = error;
}

bool EntityManager::IsLoadingEntity(int entityId) const {
  return std::any_of(tasks_.begin(), tasks_.end(), [entityId](const ShowTask& t) { return t.entityId == entityId; });
}

std::vector<int> EntityManager::GetAllLoadingEntityIds() const {
  std::vector<int> out;
  for (const ShowTask& t : tasks_) out.push_back(t.entityId);
  return out;
}

// The pointer refers into a std::map, so adding or erasing other records leaves it valid. It
// dangles once this id's own record is erased.
EntityManager::Record* EntityManager::FindRecord(int entityId) {
  auto it = records_.find(entityId);
  return it == records_.end() ? nullptr : &it->second;
}

const EntityManager::Record* EntityManager::FindRecord(int entityId) const {
  auto it = records_.find(entityId);
  return it == records_.end() ? nullptr : &it->second;
}

// A pooled instance keeps its last id, and that id may since have gone to another instance.
// Comparing the stored entity as well as the id keeps such a leftover from passing as the shown
// one.
EntityManager::Record* EntityManager::FindValid(const Entity& entity) {
  Record* r = FindRecord(entity.Id());
  if (!r || r->entity.Get() != &entity || r->status == Status::Hiding) return nullptr;
  return r;
}

bool EntityManager::IsValidEntity(const Entity* entity) const {
  if (!entity) return false;
  const Record* r = FindRecord(entity->Id());
  return r && r->entity.Get() == entity && r->status != Status::Hiding;
}

// An entity counts as gone from the start of its OnHide, though its record stays until OnHide
// returns.
Entity* EntityManager::GetEntity(int entityId) const {
  const Record* r = FindRecord(entityId);
  if (!r || r->status == Status::Hiding) return nullptr;
  return r->entity.Get();
}

std::vector<Entity*> EntityManager::GetEntities(std::string_view entityAssetName) const {
  std::vector<Entity*> out;
  for (Entity* e : GetAllLoadedEntities()) {
    if (e->EntityAssetName() == entityAssetName) out.push_back(e);
  }
  return out;
}

// The result follows ascending entity id, the order of the map, not the order in which entities
// were shown.
std::vector<Entity*> EntityManager::GetAllLoadedEntities() const {
  std::vector<Entity*> out;
  for (const auto& [id, r] : records_) {
    if (r.status == Status::Hiding) continue;
    if (Entity* e = r.entity.Get()) out.push_back(e);
  }
  return out;
}

size_t EntityManager::EntityCount() const { return GetAllLoadedEntities().size(); }

void EntityManager::CompleteDueTasks() {
  const long frame = world_.GetTime().FrameCount();
  struct Due {
    int priority;
    unsigned order;
  };
  std::vector<Due> due;
  for (const ShowTask& t : tasks_) {
    // A show never completes on the frame that requested it, even with its asset at hand: one
    // requested on frame 10 is due on frame 11 at the earliest.
    if (t.state != TaskState::Reading && t.requestFrame != frame) due.push_back({t.priority, t.order});
  }
  // The stable sort keeps request order among equal priorities: requests with priorities 0, 5, 5
  // complete as second, third, first.
  std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.priority > b.priority; });
  for (const Due& d : due) {
    // An earlier show's OnShow may have cancelled this one.
    auto it = std::find_if(tasks_.begin(), tasks_.end(), [&](const ShowTask& t) { return t.order == d.order; });
    if (it == tasks_.end()) continue;
    // The task leaves tasks_ before it is completed, because callbacks may add or remove tasks and
    // invalidate the iterator. From here on the id no longer counts as loading.
    ShowTask task = std::move(*it);
    tasks_.erase(it);
    CompleteTask(std::move(task));
  }
}

void EntityManager::CompleteTask(ShowTask task) {
  if (task.state == TaskState::Failed) {
    FailTask(task, task.error);
    return;
  }
  // The group exists at this point: ShowEntity fails a task that names an unknown group, and
  // groups are not removed.
  EntityGroup* group = GetEntityGroup(task.groupName);
  std::string error;
  Entity* entity = TakePooled(*group, task.assetName);
  const bool fresh = entity == nullptr;
  if (fresh) entity = BuildInstance(task, *group, error);
  if (entity && !PrepareLogic(*entity, task.logicType, error)) {
    // An instance whose logic cannot be made is destroyed, whether it was newly built or came from
    // the pool.
    DestroyInstance(*entity);
    entity = nullptr;
  }
  if (!entity) {
    FailTask(task, error);
    return;
  }

  // All fields, the record and the shown list are set before any callback runs, so OnInit and
  // OnShow can already look the entity up by id, attach it or hide it.
  entity->id_ = task.entityId;
  entity->assetName_ = task.assetName;
  entity->logicTypeName_ = task.logicType;
  entity->group_ = group;
  entity->manager_ = this;
  Record& record = records_[task.entityId];
  // A new record starts as Showing: GetEntity finds the entity, but Update does not run its logic
  // until OnShow has returned.
  record = Record{};
  record.entity.Reset(entity);
  group->shown_.emplace_back(entity);

  entity->GetNode().SetActive(true);
  EntityLogic* logic = entity->Logic();
  if (!logic->initialized_) {
    // The flag lives on the logic and not on the entity, so an instance given a different logic
    // class gets an OnInit for the new one. It is set before the call so that OnInit cannot run
    // twice.
    logic->initialized_ = true;
    logic->OnInit(task.userData);
  }
  if (!IsValidEntity(entity)) return;  // hidden by its own OnInit
  logic->OnShow(task.userData);
  // OnShow may have hidden this entity, or even freed its id for another, so the record is looked
  // up afresh and promoted only if it still holds this instance.
  if (Record* r = FindRecord(task.entityId); r && r->entity.Get() == entity && r->status == Status::Showing) {
    r->status = Status::Shown;
  }
  if (events_) {
    events_->Fire(this, ShowEntitySuccessEventArgs::Create(task.logicType, *entity, SecondsSince(task.started),
                                                           std::move(task.userData)));
  }
}

void EntityManager::FailTask(const ShowTask& task, const std::string& error) {
  eng::Log::Error("Show entity failure, entity id '{}', asset '{}', logic '{}', group '{}': {}", task.entityId,
                  task.assetName, task.logicType, task.groupName, error);
  if (!events_) return;
  events_->Fire(this, ShowEntityFailureEventArgs::Create(task.entityId, task.logicType, task.assetName, task.groupName,
                                                         error, task.userData));
}

Entity* EntityManager::TakePooled(EntityGroup& group, const std::string& assetName) {
  // Pooled nodes can be destroyed from outside the manager; dropping the empty references first
  // lets the loop below dereference each entry.
  std::erase_if(group.pool_, [](const EntityGroup::Pooled& p) { return !p.entity; });
  // The most recently parked first, so long-unused ones are the ones that expire.
  for (auto it = group.pool_.rbegin(); it != group.pool_.rend(); ++it) {
    Entity* e = it->entity.Get();
    if (e->EntityAssetName() != assetName) continue;
    // A reverse iterator's base() points one element past it, so stepping on by one first gives
    // the forward iterator to the same element. With three entries, the last one comes out as
    // index 2.
    group.pool_.erase(std::next(it).base());
    return e;
  }
  return nullptr;
}

// Builds an inactive instance under the group's node. CompleteTask activates it only after its
// logic and record are in place.
Entity* EntityManager::BuildInstance(const ShowTask& task, EntityGroup& group, std::string& error) {
  auto it = prefabs_.find(task.assetName);
  if (it == prefabs_.end()) {
    error = "Entity asset '" + task.assetName + "' has not been read.";
    return nullptr;
  }
  eng::PrefabInstantiator instantiator(components_, NestedResolver(task.assetName));
  eng::InstantiateOptions options;
  options.parent = group.InstanceRoot();
  options.activate = false;
  eng::Node* root = instantiator.Instantiate(*it->second, world_, options);
  if (!root) {
    error = "Can not instantiate entity asset '" + task.assetName + "'.";
    return nullptr;
  }
  root->SetActive(false);
  // An asset may carry an Entity component on its root already; a second one is not added.
  Entity* entity = root->GetComponent<Entity>();
  return entity ? entity : root->AddComponent<Entity>();
}

bool EntityManager::PrepareLogic(Entity& entity, const std::string& logicType, std::string& error) {
  // A reused instance keeps its logic, with its initialized flag, as long as the requested class
  // is exactly the same; a subclass does not count as a match.
  EntityLogic* current = entity.logic_;
  if (current && logics_.IsClass(*current, logicType)) return true;
  eng::Node& node = entity.GetNode();
  if (current) {
    // The same asset shown with another logic: the old one goes, the new one starts afresh.
    current->SetEnabled(false);
    world_.Destroy(current);
    entity.logic_ = nullptr;
  }
  // An asset may carry its logic itself, with fields set in the file.
  for (EntityLogic* l : node.GetComponents<EntityLogic>()) {
    if (l != current && logics_.IsClass(*l, logicType)) {
      entity.logic_ = l;
      break;
    }
  }
  if (!entity.logic_) {
    std::unique_ptr<EntityLogic> made = logics_.Create(logicType);
    if (!made) {
      error = "Can not create entity logic '" + logicType + "'.";
      return false;
    }
    entity.logic_ = static_cast<EntityLogic*>(node.AddComponent(std::move(made)));
  }
  // The back pointer is set before the node is activated, so Entity() is valid by the time OnInit
  // runs.
  entity.logic_->entity_ = &entity;
  return true;
}

void EntityManager::HideEntity(int entityId, const std::any& userData) {
  auto task =
      std::find_if(tasks_.begin(), tasks_.end(), [entityId](const ShowTask& t) { return t.entityId == entityId; });
  if (task != tasks_.end()) {
    // Erasing the task is the whole cancellation. A read still in flight finds no task with its
    // order when it finishes and changes nothing but the prefab cache.
    tasks_.erase(task);
    return;
  }
  if (!GetEntity(entityId)) {
    eng::Log::Warning("Can not find entity '{}'.", entityId);
    return;
  }
  InternalHide(entityId, false, userData);
}

void EntityManager::HideEntity(Entity& entity, const std::any& userData) {
  if (!FindValid(entity)) {
    eng::Log::Warning("Can not hide entity '{}': it is not shown.", entity.Id());
    return;
  }
  InternalHide(entity.Id(), false, userData);
}

void EntityManager::HideAllLoadingEntities() { tasks_.clear(); }

void EntityManager::HideAllLoadedEntities(const std::any& userData) {
  // Hiding erases records, so the ids are copied first. A child already hidden along with its
  // parent is no longer found when its own id comes up, and is passed over.
  std::vector<int> ids;
  for (const auto& [id, r] : records_) ids.push_back(id);
  for (int id : ids) InternalHide(id, false, userData);
}

void EntityManager::InternalHide(int entityId, bool isShutdown, const std::any& userData) {
  Record* r = FindRecord(entityId);
  if (!r || r->status == Status::Hiding) return;
  Entity* entity = r->entity.Get();
  if (!entity) {
    // The entity was destroyed from outside, so there is no logic to call and no node to park.
    records_.erase(entityId);
    return;
  }
  // Each child removes itself from r->children when it detaches, so the loop runs over a copy.
  const std::vector<int> children = r->children;
  for (int child : children) InternalHide(child, isShutdown, userData);
  r = FindRecord(entityId);
  // The children's callbacks may have hidden this entity or reused its id, so everything is
  // checked again before going on.
  if (!r || r->status == Status::Hiding || r->entity.Get() != entity) return;
  if (r->parentId != 0) InternalDetach(*r, userData);
  // Marked before OnHide so that lookups no longer return the entity and a hide of the same id
  // from inside OnHide does nothing.
  r->status = Status::Hiding;
  if (EntityLogic* logic = entity->Logic()) logic->OnHide(isShutdown, userData);

  EntityGroup* group = entity->Group();
  std::erase_if(group->shown_, [entity](const eng::Ref<Entity>& e) { return !e || e.Get() == entity; });
  records_.erase(entityId);
  eng::Node& node = entity->GetNode();
  node.SetActive(false);
  node.SetParent(group->InstanceRoot(), true);
  // The instance waits in recycle_ until the next Recycle. Update parks instances before it runs
  // logic and completes shows, so one hidden during an update is not handed out again in that same
  // update.
  recycle_.emplace_back(group, entity);
}

void EntityManager::AttachEntity(int childEntityId, int parentEntityId, std::string_view parentNodePath,
                                 const std::any& userData) {
  Entity* child = GetEntity(childEntityId);
  Entity* parent = GetEntity(parentEntityId);
  if (!child || !parent) {
    eng::Log::Error("Can not attach entity '{}' to entity '{}': {} is not shown.", childEntityId, parentEntityId,
                    child ? "the parent" : "the child");
    return;
  }
  AttachEntity(*child, *parent, parentNodePath, userData);
}

void EntityManager::AttachEntity(Entity& child, Entity& parent, std::string_view parentNodePath,
                                 const std::any& userData) {
  eng::Node* node = &parent.GetNode();
  // An empty path leaves the parent's root node as the target.
  if (!parentNodePath.empty()) {
    node = parent.GetNode().Find(parentNodePath);
    if (!node) {
      eng::Log::Error("Can not attach entity '{}': entity '{}' has no node '{}'.", child.Id(), parent.Id(),
                      parentNodePath);
      return;
    }
  }
  AttachEntity(child, parent, node, userData);
}

// The other overloads end up here, so every rule about who may be attached where is checked in
// this one, before anything changes.
void EntityManager::AttachEntity(Entity& child, Entity& parent, eng::Node* parentNode, const std::any& userData) {
  Record* c = FindValid(child);
  Record* p = FindValid(parent);
  if (!c || !p) {
    eng::Log::Error("Can not attach entity '{}' to entity '{}': {} is not shown.", child.Id(), parent.Id(),
                    c ? "the parent" : "the child");
    return;
  }
  if (&child == &parent) {
    eng::Log::Error("Can not attach entity '{}' to itself.", child.Id());
    return;
  }
  if (!parentNode) parentNode = &parent.GetNode();
  // The node must be the parent's own, not one of an entity attached to it: that one may leave with its
  // entity and take the child along.
  if (parentNode->GetComponentInParent<Entity>(true) != &parent) {
    eng::Log::Error("Can not attach entity '{}': node '{}' does not belong to entity '{}'.", child.Id(),
                    parentNode->Name(), parent.Id());
    return;
  }
  // Walks from the parent up to its topmost ancestor to keep the links free of cycles. If 1
  // carries 2 and 2 carries 3, attaching 1 under 3 visits 3, 2, then 1, and is refused.
  for (const Record* up = p; up; up = up->parentId ? FindRecord(up->parentId) : nullptr) {
    if (up == c) {
      eng::Log::Error("Can not attach entity '{}' under its own attached entity '{}'.", child.Id(), parent.Id());
      return;
    }
  }
  if (c->parentId != 0) InternalDetach(*c, userData);
  // Both sides of the link and the node's place are updated before the callbacks, so these already
  // see the finished attachment. The child is told first, then the parent.
  c->parentId = parent.Id();
  p->children.push_back(child.Id());
  child.GetNode().SetParent(parentNode, true);
  child.Logic()->OnAttachTo(*parent.Logic(), *parentNode, userData);
  parent.Logic()->OnAttached(*child.Logic(), *parentNode, userData);
}

void EntityManager::DetachEntity(int childEntityId, const std::any& userData) {
  Entity* child = GetEntity(childEntityId);
  if (!child) {
    eng::Log::Warning("Can not detach entity '{}': it is not shown.", childEntityId);
    return;
  }
  DetachEntity(*child, userData);
}

void EntityManager::DetachEntity(Entity& child, const std::any& userData) {
  Record* c = FindValid(child);
  if (!c) {
    eng::Log::Warning("Can not detach entity '{}': it is not shown.", child.Id());
    return;
  }
  if (c->parentId != 0) InternalDetach(*c, userData);
}

void EntityManager::DetachChildEntities(Entity& parent, const std::any& userData) {
  Record* p = FindValid(parent);
  if (!p) return;
  const std::vector<int> children = p->children;
  for (int id : children) {
    // A detach callback may have hidden a later child or moved it to another parent, so each link
    // is confirmed again before it is cut.
    if (Record* c = FindRecord(id); c && c->parentId == parent.Id()) InternalDetach(*c, userData);
  }
}

void EntityManager::InternalDetach(Record& childRecord, const std::any& userData) {
  const int parentId = childRecord.parentId;
  // Cleared before anything else, so a detach of the same child from inside the callbacks finds no
  // parent and does nothing.
  childRecord.parentId = 0;
  Record* parentRecord = FindRecord(parentId);
  Entity* child = childRecord.entity.Get();
  if (parentRecord && child) std::erase(parentRecord->children, child->Id());
  if (!child) return;
  // The node goes back under its group before the callbacks run, and this happens even when the
  // parent entity can no longer be told.
  child->GetNode().SetParent(child->Group()->InstanceRoot(), true);
  Entity* parent = parentRecord ? parentRecord->entity.Get() : nullptr;
  if (!parent) return;
  child->Logic()->OnDetachFrom(*parent->Logic(), userData);
  parent->Logic()->OnDetached(*child->Logic(), userData);
}

Entity* EntityManager::GetParentEntity(const Entity& child) const {
  if (!IsValidEntity(&child)) return nullptr;
  const Record* c = FindRecord(child.Id());
  return c->parentId ? GetEntity(c->parentId) : nullptr;
}

std::vector<Entity*> EntityManager::GetChildEntities(const Entity& parent) const {
  std::vector<Entity*> out;
  if (!IsValidEntity(&parent)) return out;
  for (int id : FindRecord(parent.Id())->children) {
    if (Entity* e = GetEntity(id)) out.push_back(e);
  }
  return out;
}

// Handles entities whose nodes were destroyed without a hide. Their logic is gone, so no OnHide
// runs and nothing is parked; only the bookkeeping is put right.
void EntityManager::PruneLost() {
  std::vector<int> lost;
  for (const auto& [id, r] : records_) {
    if (!r.entity) lost.push_back(id);
  }
  for (int id : lost) {
    eng::Log::Warning("Entity '{}' was destroyed while shown; the manager lets it go.", id);
    // The record is copied because its parent and child links are still needed after it is erased.
    const Record r = records_[id];
    records_.erase(id);
    if (Record* parent = FindRecord(r.parentId)) std::erase(parent->children, id);
    for (int child : r.children) {
      // Surviving children become unattached without any detach callback.
      if (Record* c = FindRecord(child)) c->parentId = 0;
    }
  }
  for (const auto& g : groups_) std::erase_if(g->shown_, [](const eng::Ref<Entity>& e) { return !e; });
}

void EntityManager::Recycle() {
  // The list is taken over and recycle_ left empty, so the loop works on its own batch.
  auto parked = std::move(recycle_);
  recycle_.clear();
  for (auto& [group, ref] : parked) {
    Entity* entity = ref.Get();
    if (!entity) continue;
    const size_t capacity = static_cast<size_t>(group->InstanceCapacity());
    // Zero needs its own branch: the loop below would see size() >= 0 as true even for an empty
    // pool and call front() on it.
    if (capacity == 0) {
      DestroyInstance(*entity);
      continue;
    }
    // The instance hidden last is the likeliest to be shown again (a retried level), so a full pool
    // lets its oldest one go.
    std::erase_if(group->pool_, [](const EntityGroup::Pooled& p) { return !p.entity; });
    // Makes room before adding. With a capacity of 2 and a pool of A, B, parking C destroys A and
    // leaves B, C.
    while (group->pool_.size() >= capacity) {
      DestroyInstance(*group->pool_.front().entity);
      group->pool_.erase(group->pool_.begin());
    }
    group->pool_.push_back({ref, clock_});
  }
}

// Noting the frame tells Update that a later frame has prefabs and heap memory to let go.
void EntityManager::DestroyInstance(Entity& entity) {
  world_.Destroy(&entity.GetNode());
  releasedFrame_ = world_.GetTime().FrameCount();
}

void EntityManager::ForgetUnusedAssets() {
  // Kept while an instance is shown, loading or pooled; a level's parsed file is megabytes and is
  // read again only when the level comes round again.
  std::erase_if(prefabs_, [this](const auto& entry) {
    const std::string& name = entry.first;
    if (std::any_of(tasks_.begin(), tasks_.end(), [&](const ShowTask& t) { return t.assetName == name; })) return false;
    for (const auto& [id, r] : records_) {
      if (const Entity* e = r.entity.Get(); e && e->EntityAssetName() == name) return false;
    }
    // An instance hidden since the last Recycle is in neither records_ nor a pool. Update calls
    // this before Recycle, so without this check the prefab of a just hidden instance could be
    // dropped.
    for (const auto& [group, ref] : recycle_) {
      if (const Entity* e = ref.Get(); e && e->EntityAssetName() == name) return false;
    }
    for (const auto& g : groups_) {
      if (g->PooledCount(name) > 0) return false;
    }
    return true;
  });
}

void EntityManager::ReleasePools(float realElapseSeconds) {
  for (const auto& g : groups_) {
    g->releaseTimer_ += realElapseSeconds;
    // Each group counts its own interval, so expiry is only noticed at a check. With an interval
    // of 60 and an expiry of 30, an instance parked 20 seconds before a check survives it and goes
    // at the next one, at an age of about 80.
    if (g->releaseTimer_ < g->InstanceAutoReleaseInterval()) continue;
    g->releaseTimer_ = 0.0f;
    std::erase_if(g->pool_, [](const EntityGroup::Pooled& p) { return !p.entity; });
    const size_t capacity = static_cast<size_t>(g->InstanceCapacity());
    for (size_t i = 0; i < g->pool_.size();) {
      // Surplus is measured again on each pass, and entries go from the front, oldest first. A
      // pool of 5 with capacity 3 loses its first two, after which only expiry can remove more.
      const bool surplus = g->pool_.size() > capacity;
      // With the default infinite expiry time this is never true.
      const bool expired = clock_ - g->pool_[i].since >= g->InstanceExpireTime();
      if (surplus || expired) {
        DestroyInstance(*g->pool_[i].entity);
        // The index stays put after an erase, because the next entry has moved into this slot.
        g->pool_.erase(g->pool_.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
  }
}

void EntityManager::Update(float elapseSeconds, float realElapseSeconds) {
  clock_ += realElapseSeconds;
  // Instances destroyed on an earlier frame are gone by now (nodes go at the end of a frame).
  const long frame = world_.GetTime().FrameCount();
  // Needs a destruction on an earlier frame and enough time since the last trim. If the last trim
  // was at 10 s and an instance is destroyed at 12 s, the next comes at 15 s or just after.
  // lastTrim_ starts far in the past, so the first trim is not held back.
  if (releasedFrame_ >= 0 && frame > releasedFrame_ && clock_ - lastTrim_ >= kTrimInterval) {
    releasedFrame_ = -1;
    lastTrim_ = clock_;
    ForgetUnusedAssets();
    GiveBackFreedMemory();
  }
  PruneLost();
  Recycle();
  // A copy: an update may show or hide entities. An Update from inside an update finds it in use and
  // walks its own.
  std::vector<std::pair<int, eng::Ref<Entity>>> shown;
  // Taking the buffer leaves updating_ empty, which is what lets a nested Update build its own
  // list without disturbing this one.
  shown.swap(updating_);
  shown.clear();
  for (const auto& [id, r] : records_) {
    if (r.status == Status::Shown) shown.emplace_back(id, r.entity);
  }
  for (const auto& [id, ref] : shown) {
    const Record* r = FindRecord(id);
    Entity* entity = ref.Get();
    // An earlier OnUpdate may have hidden this entity or given its id to another instance, so each
    // entry is checked just before its call.
    if (!r || !entity || r->status != Status::Shown || r->entity.Get() != entity) continue;
    entity->Logic()->OnUpdate(elapseSeconds, realElapseSeconds);
  }
  shown.clear();
  // The larger buffer is kept, so a small one grown by a nested update does not replace it.
  if (shown.capacity() > updating_.capacity()) updating_.swap(shown);
  // Shows complete after the logic walk, so a new entity gets its first OnUpdate in the next
  // Update.
  CompleteDueTasks();
  ReleasePools(realElapseSeconds);
}

void EntityManager::Shutdown() {
  // Pending shows are dropped first, without events, so reads that finish later have no task to
  // settle.
  tasks_.clear();
  std::vector<int> ids;
  for (const auto& [id, r] : records_) ids.push_back(id);
  for (int id : ids) InternalHide(id, true, {});
  // The hides above put their instances into recycle_, so this loop has to come after them to
  // destroy those as well. The groups themselves and their nodes stay.
  for (auto& [group, ref] : recycle_) {
    if (Entity* e = ref.Get()) world_.Destroy(&e->GetNode());
  }
  recycle_.clear();
  for (const auto& g : groups_) {
    for (auto& p : g->pool_) {
      if (Entity* e = p.entity.Get()) world_.Destroy(&e->GetNode());
    }
    g->pool_.clear();
  }
  prefabs_.clear();
  nestedPrefabs_.Clear();
}

// Prefabs nested in an asset are looked up from the folder that holds the asset's file. Without a
// resource manager or a full path, an empty resolver is returned.
eng::PrefabResolver EntityManager::NestedResolver(const std::string& assetName) {
  if (!resources_) return {};
  const std::string path = resources_->FullPath(assetName);
  if (path.empty()) return {};
  return nestedPrefabs_.ResolverFor(std::filesystem::path(path).parent_path().string());
}

}  // namespace fw
