/*
 * Turns requests for UI forms into live instances and follows each from request to open to pooled.
 * OpenUIForm queues a task, a read callback may move it to Ready or Failed, and a later Update
 * takes it out of tasks_, reuses or builds a form, enters it in open_ and its group and calls its
 * logic. Closing moves the form from open_ to pool_. Logic callbacks may call back into the
 * manager, so the loops that run them work on copied ids or lists and check each entry again.
 * Shutdown has to run before destruction if open forms are to get their OnClose.
 */
#include "framework/ui_form/ui_manager.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/prefab_instantiator.h"
#include "engine/core/log.h"
#include "framework/event/event_manager.h"
#include "framework/resource/resource_manager.h"
#include "framework/ui_form/ui_form_events.h"

namespace fw {

// The world is held by reference and must outlive the manager too. The root is held as a Ref, so
// if its node goes away, groups added later get a null parent.
UIManager::UIManager(eng::World& world, const eng::ComponentRegistry& components, eng::Node* instanceRoot)
    : world_(world), components_(components), instanceRoot_(instanceRoot) {}

UIManager::~UIManager() = default;

// Both checks come before the node is made, so a refused name leaves nothing in the scene. Names
// must be unique because tasks refer to their group by name and GetUIGroup answers the first
// match.
bool UIManager::AddUIGroup(std::string_view groupName, int depth) {
  if (groupName.empty()) {
    eng::Log::Error("UI group name is invalid.");
    return false;
  }
  if (HasUIGroup(groupName)) {
    eng::Log::Error("UI group '{}' is already exist.", groupName);
    return false;
  }
  eng::Node* node = world_.CreateNode("UI Group - " + std::string(groupName), instanceRoot_.Get());
  if (eng::Node* root = instanceRoot_.Get()) node->SetLayer(root->Layer());
  // A factory that returns null has the same effect as no factory: the group gets the plain
  // helper. The node takes ownership of the helper, and the group is handed a reference to it.
  std::unique_ptr<UIGroupHelper> made = helperFactory_ ? helperFactory_() : nullptr;
  UIGroupHelper* helper =
      made ? static_cast<UIGroupHelper*>(node->AddComponent(std::move(made))) : node->AddComponent<UIGroupHelper>();
  groups_.push_back(std::make_unique<UIGroup>(std::string(groupName), depth, *node, *helper));
  return true;
}

UIGroup* UIManager::GetUIGroup(std::string_view groupName) const {
  for (const auto& g : groups_) {
    if (g->Name() == groupName) return g.get();
  }
  return nullptr;
}

// Groups come in the order they were added, not by depth; UpdateForms sorts its own list.
std::vector<UIGroup*> UIManager::GetAllUIGroups() const {
  std::vector<UIGroup*> out;
  for (const auto& g : groups_) out.push_back(g.get());
  return out;
}

// Refused requests use up no serial id. The first accepted one gets 1 and the next 2, so -1 cannot
// be mistaken for an id.
int UIManager::OpenUIForm(std::string_view uiFormAssetName, std::string_view uiGroupName, int priority,
                          bool pauseCoveredUIForm, std::any userData) {
  if (uiFormAssetName.empty()) {
    eng::Log::Error("UI form asset name is invalid.");
    return -1;
  }
  if (!HasUIGroup(uiGroupName)) {
    eng::Log::Error("UI group '{}' is not exist.", uiGroupName);
    return -1;
  }
  OpenTask task{++nextSerialId_,
                std::string(uiFormAssetName),
                std::string(uiGroupName),
                priority,
                pauseCoveredUIForm,
                std::move(userData),
                world_.GetTime().FrameCount(),
                std::chrono::steady_clock::now(),
                TaskState::Ready,
                {}};
  // A pooled instance or a parsed prefab lets the task stay Ready without a read, though it still
  // waits for a later frame. This is worked out before the move below takes the asset name away.
  const bool haveInstance = PooledCount(task.assetName) > 0 || prefabs_.count(task.assetName) > 0;
  tasks_.push_back(std::move(task));
  // The task has to be in tasks_ first: the read callbacks look it up by id and take a missing one
  // for cancelled.
  if (!haveInstance) ReadAsset(tasks_.back());
  return tasks_.back().serialId;
}

// Without a resource manager the task is only marked Failed here. CompleteDueTasks reports it on a
// later frame, when the caller already holds the serial id that the failure event names.
void UIManager::ReadAsset(OpenTask& task) {
  if (!resources_) {
    task.state = TaskState::Failed;
    task.error = "the UI form manager has no resource manager";
    return;
  }
  // Set before LoadAsset, so a result delivered during that call would not be overwritten with
  // Reading.
  task.state = TaskState::Reading;
  std::weak_ptr<char> alive = alive_;
  // The callbacks carry the id rather than a pointer to the task, because tasks_ is a vector and
  // its elements move when it grows or shrinks.
  const int serialId = task.serialId;
  LoadAssetCallbacks callbacks;
  callbacks.success = [this, alive, serialId](const std::string& assetName, const std::string& bytes, float,
                                              const void*) {
    if (!alive.expired()) OnAssetRead(serialId, assetName, bytes);
  };
  callbacks.failure = [this, alive, serialId](const std::string&, const std::string& error, const void*) {
    if (!alive.expired()) OnAssetFailed(serialId, error);
  };
  resources_->LoadAsset(task.assetName, std::move(callbacks));
}

// The pointer holds only until tasks_ next changes; null means the task was completed or
// cancelled.
UIManager::OpenTask* UIManager::FindTask(int serialId) {
  for (OpenTask& t : tasks_) {
    if (t.serialId == serialId) return &t;
  }
  return nullptr;
}

// Two openings of one unread asset cause two reads. The second to arrive finds the first one's
// prefab and skips parsing. The prefab is kept even if the opening was cancelled, so the read is
// not wasted.
void UIManager::OnAssetRead(int serialId, const std::string& assetName, const std::string& bytes) {
  std::shared_ptr<const eng::Prefab> prefab = prefabs_.count(assetName) ? prefabs_[assetName] : nullptr;
  if (!prefab) {
    prefab = eng::Prefab::Parse(bytes, assetName);
    if (prefab) prefabs_[assetName] = prefab;
  }
  OpenTask* task = FindTask(serialId);
  if (!task) return;  // cancelled while it was read
  if (prefab) {
    task->state = TaskState::Ready;
  } else {
    task->state = TaskState::Failed;
    task->error = "the UI form asset is not a prefab";
  }
}

void UIManager::OnAssetFailed(int serialId, const std::string& error) {
  if (OpenTask* task = FindTask(serialId)) {
    task->state = TaskState::Failed;
    task->error = error;
  }
}

void UIManager::Update(float elapseSeconds, float realElapseSeconds) {
  CompleteDueTasks();
  UpdateForms(elapseSeconds, realElapseSeconds);
}

// Works in two passes: it collects the due ids, then completes them one by one, since completing a
// task runs form logic that may add or remove tasks.
void UIManager::CompleteDueTasks() {
  const long frame = world_.GetTime().FrameCount();
  std::vector<int> due;
  for (const OpenTask& t : tasks_) {
    // An opening requested in frame 100 is due in frame 101 at the earliest, even if it was Ready
    // at once. A task still being read is passed over until its callback arrives.
    if (t.state != TaskState::Reading && t.requestFrame < frame) due.push_back(t.serialId);
  }
  // Priorities 0, 5, 5 requested as ids 1, 2, 3 are completed as 2, 3, 1: the stable sort keeps
  // request order among equals.
  std::stable_sort(due.begin(), due.end(),
                   [this](int a, int b) { return FindTask(a)->priority > FindTask(b)->priority; });
  for (int serialId : due) {
    // An earlier opening's OnOpen may have cancelled this one.
    auto it =
        std::find_if(tasks_.begin(), tasks_.end(), [serialId](const OpenTask& t) { return t.serialId == serialId; });
    if (it == tasks_.end()) continue;
    // Moved out and erased before any callback runs, so form logic no longer sees this id as
    // loading and cannot invalidate the task in use.
    OpenTask task = std::move(*it);
    tasks_.erase(it);
    if (task.state == TaskState::Failed) {
      FailTask(task, task.error);
    } else {
      CompleteTask(std::move(task));
    }
  }
}

void UIManager::FailTask(const OpenTask& task, const std::string& error) {
  eng::Log::Error(
      "Open UI form failure, asset name '{}', UI group name '{}', pause covered UI form '{}', error message '{}'.",
      task.assetName, task.groupName, task.pauseCoveredUIForm, error);
  if (events_) {
    events_->Fire(this, OpenUIFormFailureEventArgs::Create(task.serialId, task.assetName, task.groupName,
                                                           task.pauseCoveredUIForm, error, task.userData));
  }
}

// Takes the matching instance that was closed longest ago and removes it from the pool, so no two
// openings share it.
UIForm* UIManager::TakePooled(const std::string& assetName) {
  // Pooled nodes can be destroyed from outside. Dropping those entries first also means the search
  // below never reads through an empty Ref.
  std::erase_if(pool_, [](const eng::Ref<UIForm>& f) { return !f || f->GetNode().IsDestroying(); });
  auto it = std::find_if(pool_.begin(), pool_.end(),
                         [&assetName](const eng::Ref<UIForm>& f) { return f->UIFormAssetName() == assetName; });
  if (it == pool_.end()) return nullptr;
  UIForm* form = it->Get();
  pool_.erase(it);
  return form;
}

// Returns an inactive form wired to its logic and to this manager, or null with the reason in
// `error`. A failed build leaves no node behind when the form logic is missing.
UIForm* UIManager::BuildInstance(const OpenTask& task, UIGroup& group, std::string& error) {
  auto found = prefabs_.find(task.assetName);
  if (found == prefabs_.end()) {
    error = "the UI form asset has not been read";
    return nullptr;
  }
  eng::PrefabResolver resolver;
  if (resources_) {
    const std::string path = resources_->FullPath(task.assetName);
    // Nested prefabs are resolved from the directory of the asset itself. Without a full path the
    // resolver stays empty.
    if (!path.empty()) resolver = nestedPrefabs_.ResolverFor(std::filesystem::path(path).parent_path().string());
  }
  eng::PrefabInstantiator instantiator(components_, std::move(resolver));
  // Built inactive, so Awake and OnEnable wait until CompleteTask has filled in the form's fields.
  eng::Node* root = instantiator.Instantiate(*found->second, world_, {.parent = group.Node(), .activate = false});
  if (!root) {
    error = "the UI form asset could not be built";
    return nullptr;
  }
  UIFormLogic* logic = root->GetComponent<UIFormLogic>();
  if (!logic) {
    world_.DestroyImmediate(root);
    error = "the UI form asset has no form logic on its root";
    return nullptr;
  }
  UIForm* form = root->AddComponent<UIForm>();
  form->assetName_ = task.assetName;
  form->logic_ = logic;
  form->manager_ = this;
  logic->form_ = form;
  return form;
}

// The group is looked up again by name, as its node may have been destroyed since the request. A
// reused form joins the group of this task, whichever group it was in before.
void UIManager::CompleteTask(OpenTask task) {
  UIGroup* group = GetUIGroup(task.groupName);
  if (!group || !group->Node()) {
    FailTask(task, "the UI group is gone");
    return;
  }
  bool created = false;
  UIForm* form = TakePooled(task.assetName);
  if (form) {
    form->GetNode().SetParent(group->Node(), false);
  } else {
    std::string error;
    form = BuildInstance(task, *group, error);
    if (!form) {
      // A template that reads but does not build (a tree too deep) is read again at the next opening,
      // which may find it repaired.
      prefabs_.erase(task.assetName);
      FailTask(task, error);
      return;
    }
    created = true;
  }
  // A pooled form still carries the values of its last opening, so these are all replaced before
  // its logic or any listener can see them.
  form->serialId_ = task.serialId;
  form->group_ = group;
  form->pauseCoveredUIForm_ = task.pauseCoveredUIForm;
  form->userData_ = task.userData;
  UIFormLogic* logic = form->logic_;
  if (created) {
    // Awake and OnEnable run before OnInit, so the template's components are ready for it.
    form->GetNode().SetActive(true);
    logic->OnInit(task.userData);
  }
  // Registered in open_ and the group before OnOpen, so the logic can already find, refocus or
  // close its own form.
  open_[task.serialId] = eng::Ref<UIForm>(form);
  group->Add(*form);
  const float duration = std::chrono::duration<float>(std::chrono::steady_clock::now() - task.started).count();
  // Queued ahead of OnOpen, so a form that closes itself while opening reports its opening first.
  if (events_) events_->Fire(this, OpenUIFormSuccessEventArgs::Create(*form, duration, task.userData));
  logic->OnOpen(task.userData);
  // If OnOpen closed the form, CloseUIForm has refreshed the group already. The id comparison
  // rules out a form that is open again under another id.
  if (IsValidUIForm(form) && form->SerialId() == task.serialId) group->Refresh();
}

// An entry can outlast its form when the node is destroyed elsewhere; its Ref then yields null,
// the same answer as for an unknown id.
UIForm* UIManager::GetUIForm(int serialId) const {
  auto it = open_.find(serialId);
  return it == open_.end() ? nullptr : it->second.Get();
}

UIForm* UIManager::GetUIForm(std::string_view uiFormAssetName) const {
  for (const auto& [id, ref] : open_) {
    if (UIForm* f = ref.Get(); f && f->UIFormAssetName() == uiFormAssetName) return f;
  }
  return nullptr;
}

std::vector<UIForm*> UIManager::GetUIForms(std::string_view uiFormAssetName) const {
  std::vector<UIForm*> out;
  for (const auto& [id, ref] : open_) {
    if (UIForm* f = ref.Get(); f && f->UIFormAssetName() == uiFormAssetName) out.push_back(f);
  }
  return out;
}

std::vector<UIForm*> UIManager::GetAllLoadedUIForms() const {
  std::vector<UIForm*> out;
  for (const auto& [id, ref] : open_) {
    if (UIForm* f = ref.Get()) out.push_back(f);
  }
  return out;
}

bool UIManager::IsLoadingUIForm(int serialId) const {
  return std::any_of(tasks_.begin(), tasks_.end(), [serialId](const OpenTask& t) { return t.serialId == serialId; });
}

bool UIManager::IsLoadingUIForm(std::string_view uiFormAssetName) const {
  return std::any_of(tasks_.begin(), tasks_.end(),
                     [uiFormAssetName](const OpenTask& t) { return t.assetName == uiFormAssetName; });
}

std::vector<int> UIManager::GetAllLoadingUIFormSerialIds() const {
  std::vector<int> out;
  for (const OpenTask& t : tasks_) out.push_back(t.serialId);
  return out;
}

// A closed form keeps its old serial id, so having an id proves nothing: open_ must still map that
// id to this very form.
bool UIManager::IsValidUIForm(const UIForm* form) const {
  if (!form) return false;
  auto it = open_.find(form->SerialId());
  return it != open_.end() && it->second.Get() == form;
}

size_t UIManager::PooledCount(std::string_view uiFormAssetName) const {
  return static_cast<size_t>(std::count_if(pool_.begin(), pool_.end(), [uiFormAssetName](const eng::Ref<UIForm>& f) {
    return f && !f->GetNode().IsDestroying() && f->UIFormAssetName() == uiFormAssetName;
  }));
}

// Loading tasks are searched first. Erasing one is the whole cancellation, since a read still
// under way finds no task when it ends.
void UIManager::CloseUIForm(int serialId, const std::any& userData) {
  auto task =
      std::find_if(tasks_.begin(), tasks_.end(), [serialId](const OpenTask& t) { return t.serialId == serialId; });
  if (task != tasks_.end()) {
    tasks_.erase(task);
    return;
  }
  UIForm* form = GetUIForm(serialId);
  if (!form) {
    eng::Log::Warning("Can not find UI form '{}'.", serialId);
    return;
  }
  CloseUIForm(*form, userData);
}

void UIManager::CloseUIForm(UIForm& form, const std::any& userData) {
  if (!IsValidUIForm(&form)) {
    eng::Log::Warning("UI form '{}' is not open.", form.SerialId());
    return;
  }
  // The id and group are copied now because the event below needs them after OnClose has run.
  const int serialId = form.SerialId();
  UIGroup* group = form.group_;
  // Removed from open_ before OnClose, so closing the form again from there ends at the check
  // above with a warning.
  open_.erase(serialId);
  if (group) group->Remove(form);
  form.logic_->OnClose(false, userData);
  form.paused_ = false;
  form.covered_ = false;
  form.userData_.reset();
  // Pooled after OnClose and the resets, so the instance cannot be reused while it is still
  // closing.
  pool_.emplace_back(&form);
  if (group) group->Refresh();
  if (events_) {
    events_->Fire(this, CloseUIFormCompleteEventArgs::Create(serialId, form.UIFormAssetName(),
                                                             group ? group->Name() : std::string(), userData));
  }
}

// Goes through a copy, as each close erases from open_, and one form's OnClose may close others,
// which the check then skips.
void UIManager::CloseAllLoadedUIForms(const std::any& userData) {
  for (UIForm* form : GetAllLoadedUIForms()) {
    if (IsValidUIForm(form)) CloseUIForm(*form, userData);
  }
}

void UIManager::CloseAllLoadingUIForms() { tasks_.clear(); }

void UIManager::RefocusUIForm(UIForm& form, const std::any& userData) {
  if (!IsValidUIForm(&form) || !form.group_) {
    eng::Log::Warning("UI form '{}' is not open.", form.SerialId());
    return;
  }
  form.group_->MoveToTop(form);
  form.logic_->OnRefocus(userData);
  // OnRefocus may have closed the form, in which case the close did the refresh.
  if (IsValidUIForm(&form)) form.group_->Refresh();
}

// Depths 0, 10, 5 are visited as 0, 5, 10. Groups of equal depth keep the order they were added
// in, because the comparison is strict.
void UIManager::UpdateForms(float elapseSeconds, float realElapseSeconds) {
  std::vector<UIGroup*>& groups = updateGroups_;
  groups.clear();
  for (const auto& g : groups_) groups.push_back(g.get());
  // An insertion sort: stable like std::stable_sort, without its buffer, and the groups are few.
  for (size_t i = 1; i < groups.size(); ++i) {
    UIGroup* g = groups[i];
    size_t j = i;
    for (; j > 0 && g->Depth() < groups[j - 1]->Depth(); --j) groups[j] = groups[j - 1];
    groups[j] = g;
  }
  // Refs, as a form's update may close or open forms of the same group.
  std::vector<eng::Ref<UIForm>>& forms = updateForms_;
  for (UIGroup* group : groups) {
    group->GetAllUIForms(updateFormList_);
    forms.clear();
    for (UIForm* f : updateFormList_) forms.emplace_back(f);
    for (const auto& ref : forms) {
      UIForm* form = ref.Get();
      // Checked at the form's turn, not when the list was made, so a form closed or paused by an
      // earlier one is skipped in this same frame.
      if (!IsValidUIForm(form) || form->paused_) continue;
      form->logic_->OnUpdate(elapseSeconds, realElapseSeconds);
    }
  }
}

// Unlike CloseUIForm this fires no events and refreshes no group. Groups and parsed prefabs stay.
void UIManager::Shutdown() {
  tasks_.clear();
  for (UIForm* form : GetAllLoadedUIForms()) {
    if (!IsValidUIForm(form)) continue;
    open_.erase(form->SerialId());
    if (form->group_) form->group_->Remove(*form);
    form->logic_->OnClose(true, {});
    pool_.emplace_back(form);
  }
  open_.clear();
  // The pool now holds the forms just closed as well as those closed earlier, so one loop destroys
  // them all.
  for (const auto& ref : pool_) {
    if (UIForm* f = ref.Get()) world_.Destroy(&f->GetNode());
  }
  pool_.clear();
}

}  // namespace fw
