// Makes the animation components readable from prefab files. An "Animator" reads:
//   {"type": "Animator", "idleClip": "Idle", "triggers": {"Fire": "Fire"},
//    "clips": [{"name": "Fire", "loop": false, "tracks": [
//      {"path": "Body/Gun", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, ...]}]}]}
// "property" is "position", "rotation" (Euler degrees) or "scale"; keys come in ascending time.
#pragma once

namespace eng {

class ComponentRegistry;

void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace eng
