// The UI form manager: opens forms from prefab assets into named UI groups and drives their logic.
//
// OpenUIForm(asset, group, priority, pauseCoveredUIForm, userData) returns a new serial id at once; the
// form is "loading" until the opening completes on a later frame's Update: a closed instance of the same
// asset waiting in the pool is reused, else the asset is read through the resource manager and built
// under the group's node (parsed assets are kept, so a second instance needs no read). The form's logic
// is the UIFormLogic component on the template's root. OnInit runs on an instance's first opening,
// OnOpen on every opening, then OpenUIFormSuccessEventArgs is fired; any failure fires
// OpenUIFormFailureEventArgs instead. Of several openings ready in one update, higher priority goes first.
// Several openings of one asset may load at the same time; callers that want one at a time ask
// IsLoadingUIForm(asset) first.
//
// Closing a loading form cancels it (no OnOpen, no event). Closing an open form takes it out of its
// group, calls OnClose, fires CloseUIFormCompleteEventArgs and pools the instance for the next opening.
//
// Every Update then runs OnUpdate of the open, unpaused forms: groups by ascending depth, each group's
// forms bottom to top, so a form that closes on this frame's input (the back key) cannot hand the same
// key press to a form below it.
#pragma once

#include <any>
#include <chrono>
#include <functional>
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
#include "framework/ui_form/ui_form.h"
#include "framework/ui_form/ui_form_logic.h"
#include "framework/ui_form/ui_group.h"
#include "framework/ui_form/ui_group_helper.h"

namespace fw {

class EventManager;
class ResourceManager;

class UIManager {
 public:
  using UIGroupHelperFactory = std::function<std::unique_ptr<UIGroupHelper>()>;

  // Group nodes are made under `instanceRoot` (world roots when null). The registry must outlive the
  // manager.
  UIManager(eng::World& world, const eng::ComponentRegistry& components, eng::Node* instanceRoot = nullptr);
  ~UIManager();
  UIManager(const UIManager&) = delete;
  UIManager& operator=(const UIManager&) = delete;

  eng::World& GetWorld() const { return world_; }
  eng::Node* InstanceRoot() const { return instanceRoot_.Get(); }
  void SetResourceManager(ResourceManager* resources) { resources_ = resources; }
  void SetEventManager(EventManager* events) { events_ = events; }
  // Makes the helper of each group added from then on; null puts the plain UIGroupHelper back.
  void SetUIGroupHelperFactory(UIGroupHelperFactory factory) { helperFactory_ = std::move(factory); }

  // A blank or taken name is refused (false, logged).
  bool AddUIGroup(std::string_view groupName, int depth = 0);
  bool HasUIGroup(std::string_view groupName) const { return GetUIGroup(groupName) != nullptr; }
  UIGroup* GetUIGroup(std::string_view groupName) const;
  std::vector<UIGroup*> GetAllUIGroups() const;

  // -1 (logged) for a blank asset name or an unknown group.
  int OpenUIForm(std::string_view uiFormAssetName, std::string_view uiGroupName, int priority = 0,
                 bool pauseCoveredUIForm = false, std::any userData = {});

  // Open (from the moment its OnOpen starts until its OnClose starts).
  bool HasUIForm(int serialId) const { return GetUIForm(serialId) != nullptr; }
  bool HasUIForm(std::string_view uiFormAssetName) const { return GetUIForm(uiFormAssetName) != nullptr; }
  UIForm* GetUIForm(int serialId) const;
  // The first open form of the asset, in opening order.
  UIForm* GetUIForm(std::string_view uiFormAssetName) const;
  std::vector<UIForm*> GetUIForms(std::string_view uiFormAssetName) const;
  std::vector<UIForm*> GetAllLoadedUIForms() const;
  bool IsLoadingUIForm(int serialId) const;
  bool IsLoadingUIForm(std::string_view uiFormAssetName) const;
  std::vector<int> GetAllLoadingUIFormSerialIds() const;
  // True when `form` is the open form of its current serial id.
  bool IsValidUIForm(const UIForm* form) const;
  // Closed instances waiting for reuse.
  size_t PooledCount(std::string_view uiFormAssetName) const;

  // A serial id that is neither open nor loading is logged and ignored.
  void CloseUIForm(int serialId, const std::any& userData = {});
  void CloseUIForm(UIForm& form, const std::any& userData = {});
  void CloseAllLoadedUIForms(const std::any& userData = {});
  void CloseAllLoadingUIForms();
  // Brings an open form back to the top of its group and calls its OnRefocus.
  void RefocusUIForm(UIForm& form, const std::any& userData = {});

  // Completes due openings, then runs OnUpdate of the open forms.
  void Update(float elapseSeconds, float realElapseSeconds);
  // Cancels loads, closes every open form (OnClose with isShutdown) and destroys every instance.
  void Shutdown();

 private:
  enum class TaskState { Reading, Ready, Failed };
  struct OpenTask {
    int serialId;
    std::string assetName;
    std::string groupName;
    int priority;
    bool pauseCoveredUIForm;
    std::any userData;
    long requestFrame;
    std::chrono::steady_clock::time_point started;
    TaskState state;
    std::string error;
  };

  void ReadAsset(OpenTask& task);
  void OnAssetRead(int serialId, const std::string& assetName, const std::string& bytes);
  void OnAssetFailed(int serialId, const std::string& error);
  OpenTask* FindTask(int serialId);
  void CompleteDueTasks();
  void CompleteTask(OpenTask task);
  void FailTask(const OpenTask& task, const std::string& error);
  UIForm* TakePooled(const std::string& assetName);
  UIForm* BuildInstance(const OpenTask& task, UIGroup& group, std::string& error);
  void UpdateForms(float elapseSeconds, float realElapseSeconds);

  eng::World& world_;
  const eng::ComponentRegistry& components_;
  eng::Ref<eng::Node> instanceRoot_;
  ResourceManager* resources_ = nullptr;
  EventManager* events_ = nullptr;
  UIGroupHelperFactory helperFactory_;

  std::vector<std::unique_ptr<UIGroup>> groups_;
  std::vector<OpenTask> tasks_;
  std::map<int, eng::Ref<UIForm>> open_;  // serial id -> form; serial ids grow, so this is opening order
  std::vector<eng::Ref<UIForm>> pool_;
  // UpdateForms' lists, kept so that a frame allocates none.
  std::vector<UIGroup*> updateGroups_;
  std::vector<UIForm*> updateFormList_;
  std::vector<eng::Ref<UIForm>> updateForms_;
  std::unordered_map<std::string, std::shared_ptr<const eng::Prefab>> prefabs_;
  eng::PrefabCache nestedPrefabs_;
  int nextSerialId_ = 0;
  // Read callbacks that outlive the manager find this expired.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace fw
