// Puts every framework component type in a component registry under its class name
// ("BaseComponent", "EventComponent", "SoundComponent", ...), with the fields a start scene sets:
//   BaseComponent       "editorLanguage": a language name ("English")
//   ProcedureComponent  "availableProcedureTypeNames": [names], "entranceProcedureTypeName": name
//   SoundComponent      "soundGroups": [{"name", "agentCount", "mute", "volume"}]
//   DebuggerComponent   "activeWindow", "windowScale", "consoleLines"
#pragma once

#include "engine/assets/component_registry.h"

namespace fw {

// False when a name was taken already (that registration stays).
bool RegisterFrameworkComponents(eng::ComponentRegistry& registry);

}  // namespace fw
