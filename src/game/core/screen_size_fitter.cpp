#include "game/core/screen_size_fitter.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace game {

void ScreenSizeFitter::SetFilterMode(ScreenFitMode fitNode) {
  auto* camera = GetNode().GetComponent<eng::Camera>();
  if (!camera) {
    eng::Log::Error("ScreenSizeFitter needs a camera on its node '{}'.", GetNode().Name());
    return;
  }
  const eng::Screen& screen = GetWorld().GetScreen();
  switch (fitNode) {
    case ScreenFitMode::Height:
      camera->SetOrthographicSize(designHeight * 0.5f);
      break;
    case ScreenFitMode::Width:
      camera->SetOrthographicSize(designWidth /
                                  (2.0f * static_cast<float>(screen.Width()) / static_cast<float>(screen.Height())));
      break;
    default:
      // An unknown mode would give a size of 0, which no projection survives: the camera keeps its size.
      eng::Log::Warning("Unknown screen fit mode {}; the UI camera keeps its size.", static_cast<int>(fitNode));
      break;
  }
}

}  // namespace game
