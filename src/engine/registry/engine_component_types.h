// The engine's own components by the type names that prefab and scene files use (the class names:
// "Camera", "MeshRenderer", "RigidBody", "Canvas", "VirtualCamera", ...), each with the fields a
// scene author sets. Field names are the camelCase of the component's properties:
//
//   { "type": "Camera", "orthographic": true, "orthographicSize": 12, "clearFlags": "SolidColor",
//     "backgroundColor": "#203040", "cullingMask": ["Default", "Player"], "rect": [0, 0, 1, 1] }
//   { "type": "MeshRenderer", "mesh": { "primitive": "rounded_box", "size": [1, 0.5, 2], "radius": 0.1 },
//     "materials": [ { "shader": "Lit", "color": [1, 0.8, 0.2], "emission": "#000000",
//                      "texture": "Textures/Ground.png", "tiling": [4, 4], "floats": { "Angle": 45 } } ] }
//   { "type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": "UICamera" }
//
// "type" names the component, so an image's kind is "imageType". Enumerations are written by their names ("ScreenSpaceCamera", "Sliced", "MiddleCenter"); layer
// masks as a list of layer names or "Everything"; node and component references as paths relative to
// the file's root. A value that names nothing known (a shader, a primitive, a layer, an enumeration
// member) fails the file with the file, node, component and field in the message.
//
// Textures are named by the paths the asset sources resolve, or are a solid colour ("#FF8000").
// Render textures are shared by name: { "renderTexture": "HeightMap" } (a camera's "targetTexture"
// may give the bare name) uses the one of that name when it exists and is skipped with a warning
// otherwise, while { "renderTexture": "HeightMap", "size": [512, 512] } also makes it the first time
// it is asked for, so a camera drawing into it and the materials reading it may come in either order.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/component_registry.h"
#include "engine/core/math.h"

namespace eng {

class Texture2D;
class RenderTexture;

struct EngineComponentAssets {
  // A texture by the path a file names; null when there is none. Unset: every texture field fails.
  std::function<std::shared_ptr<Texture2D>(const std::string& path)> texture;
  // The render texture of that name, or null.
  std::function<std::shared_ptr<RenderTexture>(const std::string& name)> findRenderTexture;
  // The render texture of that name, made at `size` when there is none yet.
  std::function<std::shared_ptr<RenderTexture>(const std::string& name, Vec2i size)> makeRenderTexture;
};

// Every engine component below; false when a name was already taken (the earlier entry stays).
bool RegisterEngineComponents(ComponentRegistry& registry, const EngineComponentAssets& assets = {});

// One module each, for hosts that use only some of them.
bool RegisterRenderComponents(ComponentRegistry& registry, const EngineComponentAssets& assets);
bool RegisterPhysicsComponents(ComponentRegistry& registry);
bool RegisterUiComponents(ComponentRegistry& registry, const EngineComponentAssets& assets);
bool RegisterRigComponents(ComponentRegistry& registry);

}  // namespace eng
