#include "game/world/height_map.h"

#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"

namespace game {

eng::Camera* HeightMap::FindCamera(const eng::Node& levelRoot) {
  const eng::Node* map = levelRoot.Find("Map");
  return map ? map->GetComponentInChildren<eng::Camera>() : nullptr;
}

eng::Routine HeightMap::Clear(eng::Camera& camera) {
  eng::Ref<eng::Camera> map(&camera);
  camera.SetBackgroundColor(eng::Color::Black());
  camera.SetClearFlags(eng::CameraClearFlags::SolidColor);
  // Drawn black once; from the next frame on, what the camera draws stays.
  co_await eng::EndOfFrame{};
  if (map) map->SetClearFlags(eng::CameraClearFlags::Nothing);
}

}  // namespace game
