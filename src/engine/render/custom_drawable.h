// Components that draw themselves when a camera renders their node's layer: UI canvases and
// world-space text. A camera draws its meshes first (opaque, then transparent), then its custom
// drawables by SortingOrder(), lowest first, with its target, viewport and depth buffer bound.
#pragma once

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"

#include <vector>

namespace eng {

class Camera;

struct RenderContext {
  const Camera* camera = nullptr;
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Mat4 viewProjection{1.0f};
  Vec3 cameraPosition{0.0f};
  Vec3 cameraForward{0.0f, 0.0f, 1.0f};
  Vec2i targetSize{0, 0};  // pixels of the bound target (window or render texture)
  LayerMask cullingMask = Layers::kEverything;
};

class CustomDrawable : public Component {
 public:
  virtual int SortingOrder() const { return 0; }
  virtual void Draw(const RenderContext& context) = 0;

  // Overrides must call these: they enter and leave the renderer's list.
  void OnEnable() override;
  void OnDisable() override;

  // Every enabled custom drawable of a world, in the order they were enabled.
  static const std::vector<CustomDrawable*>& EnabledIn(const World& world);
};

}  // namespace eng
