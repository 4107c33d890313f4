// The UI form manager as a framework service on the start scene. Its groups come from the scene file:
//
//   { "type": "UIComponent", "instanceRoot": "UICanvasRoot", "groupHelper": "CustomUIGroupHelper",
//     "groups": [ { "name": "UIForm", "depth": 0 }, { "name": "Dialog", "depth": 1 } ] }
//
// Group nodes hang under "instanceRoot" (the component's own node when absent); "groupHelper" names a
// registered UIGroupHelper type made for every group. Form templates are built with Registry() (the game
// registers its form and widget types there). The resource reader and the event bus are handed in with
// SetResourceManager / SetEventManager before the first opening.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/core/ref.h"
#include "framework/base/framework_component.h"
#include "framework/ui_form/ui_manager.h"

namespace fw {

struct UIGroupSettings {
  std::string name;
  int depth = 0;
};

class UIComponent : public FrameworkComponent {
 public:
  static eng::ComponentRegistry& Registry();
  // Makes "UIComponent" placeable in scene files.
  static void RegisterComponent(eng::ComponentRegistry& registry);

  // Read when the component awakes.
  void SetGroupSettings(std::vector<UIGroupSettings> groups) { groupSettings_ = std::move(groups); }
  const std::vector<UIGroupSettings>& GroupSettings() const { return groupSettings_; }
  void SetInstanceRoot(eng::Node* root) { instanceRoot_.Reset(root); }
  void SetGroupHelperTypeName(std::string typeName) { groupHelperTypeName_ = std::move(typeName); }
  void SetResourceManager(ResourceManager* resources);
  void SetEventManager(EventManager* events);

  // Null before Awake.
  UIManager* Manager() const { return manager_.get(); }

  int Priority() const override { return priority::kUI; }
  void Awake() override;
  void OnDestroy() override;
  void OnFrameworkUpdate(float elapseSeconds, float realElapseSeconds) override;
  void OnFrameworkShutdown() override;

 private:
  std::vector<UIGroupSettings> groupSettings_;
  eng::Ref<eng::Node> instanceRoot_;
  std::string groupHelperTypeName_;
  ResourceManager* resources_ = nullptr;
  EventManager* events_ = nullptr;
  std::unique_ptr<UIManager> manager_;
};

}  // namespace fw
