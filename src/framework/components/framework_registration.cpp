/*
 * Ties the class names used in a start scene to the framework's component types, and turns scene
 * fields into setter calls on the components that have some. RegisterFrameworkComponents passes
 * the four readers above it to the registry along with their types; the other types are registered
 * by name alone. A reader gets the component and a FieldReader, reports a bad value through Fail
 * with the field's name, and otherwise stores what it read through the component's setters.
 */
#include "framework/components/framework_registration.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>

#include "engine/assets/field_reader.h"
#include "framework/base/base_component.h"
#include "framework/components/config_component.h"
#include "framework/components/data_node_component.h"
#include "framework/components/data_table_component.h"
#include "framework/components/debugger_component.h"
#include "framework/components/event_component.h"
#include "framework/components/fsm_component.h"
#include "framework/components/localization_component.h"
#include "framework/components/procedure_component.h"
#include "framework/components/resource_component.h"
#include "framework/components/scene_component.h"
#include "framework/components/setting_component.h"
#include "framework/components/sound_component.h"
#include "framework/components/web_request_component.h"

namespace fw {
namespace {

// Without the field the component keeps the language it has, Unspecified on a new one. An unknown
// name is reported and changes nothing either.
void ReadBase(BaseComponent& c, eng::FieldReader& f) {
  if (!f.Has("editorLanguage")) return;
  Language language = Language::Unspecified;
  if (!TryParseLanguage(f.String("editorLanguage"), language)) {
    f.Fail("editorLanguage", "is no language name");
    return;
  }
  c.SetEditorLanguage(language);
}

// Stores the names without looking them up, so a name with no factory does not fail here.
void ReadProcedures(ProcedureComponent& c, eng::FieldReader& f) {
  c.SetProcedureTypeNames(f.StringList("availableProcedureTypeNames"));
  c.SetEntranceProcedureTypeName(f.String("entranceProcedureTypeName"));
}

void ReadSound(SoundComponent& c, eng::FieldReader& f) {
  const nlohmann::json& list = f.Json("soundGroups");
  // Null leaves the component's groups alone, while an empty list runs through to SetSoundGroups
  // and clears them.
  if (list.is_null()) return;
  if (!list.is_array()) {
    f.Fail("soundGroups", "must be a list of groups");
    return;
  }
  // Gathered here and handed over at the end, so an early return leaves the component's groups
  // untouched.
  std::vector<SoundGroupSetting> groups;
  for (const nlohmann::json& item : list) {
    // The key is tested before item["name"] because [] on a const json object must not be given a
    // missing key.
    if (!item.is_object() || !item.contains("name") || !item["name"].is_string()) {
      f.Fail("soundGroups", "every group needs a \"name\"");
      return;
    }
    SoundGroupSetting s;
    s.name = item["name"].get<std::string>();
    // The fallback's type is also the type read: 1 reads an int, 1.0f a float. A value that is no
    // number is reported and replaced by the fallback, and reading goes on.
    const auto number = [&](const char* key, auto fallback) {
      auto it = item.find(key);
      if (it == item.end()) return fallback;
      if (!it->is_number()) {
        f.Fail("soundGroups", std::string("\"") + key + "\" of group '" + s.name + "' must be a number");
        return fallback;
      }
      return it->template get<decltype(fallback)>();
    };
    s.agentCount = number("agentCount", 1);
    s.volume = number("volume", 1.0f);
    // The pairs point into s, so an absent key keeps the setting's own default.
    for (auto [key, flag] : {std::pair{"mute", &s.mute}, std::pair{"streamed", &s.streamed}}) {
      auto it = item.find(key);
      if (it == item.end()) continue;
      if (!it->is_boolean()) {
        f.Fail("soundGroups", std::string("\"") + key + "\" of group '" + s.name + "' must be true or false");
        return;
      }
      *flag = it->get<bool>();
    }
    if (s.agentCount < 0) {
      f.Fail("soundGroups", "\"agentCount\" of group '" + s.name + "' must not be negative");
      return;
    }
    groups.push_back(std::move(s));
  }
  c.SetSoundGroups(std::move(groups));
}

void ReadDebugger(DebuggerComponent& c, eng::FieldReader& f) {
  c.SetActiveWindow(f.Bool("activeWindow", false));
  c.SetWindowScale(f.Float("windowScale", 1.0f));
  const int lines = f.Int("consoleLines", static_cast<int>(DebuggerComponent::kDefaultConsoleLines));
  // Checked before the cast to size_t, which would turn -1 into a huge limit. The two settings
  // above are already applied when this fails.
  if (lines < 1) {
    f.Fail("consoleLines", "must be 1 or more");
    return;
  }
  c.Console().SetMaxLines(static_cast<std::size_t>(lines));
}

}  // namespace

bool RegisterFrameworkComponents(eng::ComponentRegistry& registry) {
  bool ok = true;
  // &= still makes the call when ok is false, so one taken name does not keep the later types from
  // being registered.
  ok &= registry.Register<BaseComponent>("BaseComponent", ReadBase);
  ok &= registry.Register<EventComponent>("EventComponent");
  ok &= registry.Register<ResourceComponent>("ResourceComponent");
  ok &= registry.Register<DataTableComponent>("DataTableComponent");
  ok &= registry.Register<ConfigComponent>("ConfigComponent");
  ok &= registry.Register<LocalizationComponent>("LocalizationComponent");
  ok &= registry.Register<SettingComponent>("SettingComponent");
  ok &= registry.Register<DataNodeComponent>("DataNodeComponent");
  ok &= registry.Register<FsmComponent>("FsmComponent");
  ok &= registry.Register<ProcedureComponent>("ProcedureComponent", ReadProcedures);
  ok &= registry.Register<SoundComponent>("SoundComponent", ReadSound);
  ok &= registry.Register<SceneComponent>("SceneComponent");
  ok &= registry.Register<DebuggerComponent>("DebuggerComponent", ReadDebugger);
  ok &= registry.Register<WebRequestComponent>("WebRequestComponent");
  return ok;
}

}  // namespace fw
