/*
 * Turns the scene file's settings into a running UIManager. Loading only stores the settings;
 * Awake() then builds the manager from them, hands over the resource reader and event bus, and
 * adds the groups. From then until OnDestroy() the framework's update and shutdown calls are
 * passed on to it, and outside that time they do nothing.
 */
#include "framework/ui_form/ui_component.h"

#include <nlohmann/json.hpp>

#include "engine/assets/field_reader.h"
#include "engine/core/log.h"

namespace fw {

eng::ComponentRegistry& UIComponent::Registry() {
  // Created on first use and shared by all UIComponents, so types can be registered before any
  // component exists.
  static eng::ComponentRegistry registry;
  return registry;
}

void UIComponent::RegisterComponent(eng::ComponentRegistry& registry) {
  registry.Register<UIComponent>("UIComponent", [](UIComponent& c, eng::FieldReader& f) {
    f.NodeRef("instanceRoot", [&c](eng::Node* node) { c.SetInstanceRoot(node); });
    c.SetGroupHelperTypeName(f.String("groupHelper"));
    const nlohmann::json& groups = f.Json("groups");
    // A missing list is no error; the component keeps the group settings it has.
    if (groups.is_null()) return;
    if (!groups.is_array()) {
      f.Fail("groups", "must be a list of groups");
      return;
    }
    // Collected apart and handed over at the end, so one bad entry leaves the component's settings
    // untouched.
    std::vector<UIGroupSettings> settings;
    for (const nlohmann::json& g : groups) {
      if (!g.is_object()) {
        f.Fail("groups", "each group must be an object");
        return;
      }
      eng::FieldReader group(g, "UI group");
      UIGroupSettings s;
      s.name = group.String("name");
      s.depth = group.Int("depth", 0);
      if (group.HasErrors() || s.name.empty()) {
        // The nested reader collects its own errors, so the first one is passed to the outer
        // reader to make the component's load fail.
        f.Fail("groups", group.HasErrors() ? group.Errors().front() : "a group needs a name");
        return;
      }
      settings.push_back(std::move(s));
    }
    c.SetGroupSettings(std::move(settings));
  });
}

void UIComponent::SetResourceManager(ResourceManager* resources) {
  // Kept as well as passed on: before Awake() there is no manager, and Awake() hands it over then.
  resources_ = resources;
  if (manager_) manager_->SetResourceManager(resources);
}

void UIComponent::SetEventManager(EventManager* events) {
  events_ = events;
  if (manager_) manager_->SetEventManager(events);
}

void UIComponent::Awake() {
  FrameworkComponent::Awake();
  eng::Node* root = instanceRoot_ ? instanceRoot_.Get() : &GetNode();
  manager_ = std::make_unique<UIManager>(GetWorld(), Registry(), root);
  manager_->SetResourceManager(resources_);
  manager_->SetEventManager(events_);
  if (!groupHelperTypeName_.empty()) {
    // The factory captures this copy by value, so it doesn't depend on the component's field.
    const std::string typeName = groupHelperTypeName_;
    if (!Registry().Has(typeName)) {
      eng::Log::Error("UI group helper type '{}' is not registered; the groups use the plain helper.", typeName);
    } else {
      manager_->SetUIGroupHelperFactory([typeName]() -> std::unique_ptr<UIGroupHelper> {
        std::unique_ptr<eng::Component> made = Registry().Find(typeName)->factory();
        // Checked while the component is still owned by its pointer, so one of the wrong type is
        // destroyed on return. Ownership moves only after the check.
        if (!dynamic_cast<UIGroupHelper*>(made.get())) {
          eng::Log::Error("'{}' is not a UI group helper; the group uses the plain helper.", typeName);
          return nullptr;
        }
        return std::unique_ptr<UIGroupHelper>(static_cast<UIGroupHelper*>(made.release()));
      });
    }
  }
  // Comes after the factory is set, so that the groups get the chosen helper.
  for (const UIGroupSettings& g : groupSettings_) manager_->AddUIGroup(g.name, g.depth);
}

void UIComponent::OnDestroy() {
  manager_.reset();
  FrameworkComponent::OnDestroy();
}

void UIComponent::OnFrameworkUpdate(float elapseSeconds, float realElapseSeconds) {
  if (manager_) manager_->Update(elapseSeconds, realElapseSeconds);
}

void UIComponent::OnFrameworkShutdown() {
  // The manager object itself stays until OnDestroy().
  if (manager_) manager_->Shutdown();
}

}  // namespace fw
