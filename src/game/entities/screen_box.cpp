/*
 * Measures a UI rect as fractions of its root canvas, by taking its world corners into the root's
 * local space and growing a box around them.
 */
#include "game/entities/screen_box.h"

#include <limits>

#include "engine/core/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace game {

bool ScreenBoxOf(const eng::RectTransform& rect, ScreenBox& out) {
  const eng::Canvas* canvas = rect.GetNode().GetComponentInParent<eng::Canvas>(true);
  if (canvas) canvas = canvas->RootCanvas();
  eng::RectTransform* frame = canvas ? eng::RectTransform::Of(canvas->GetNode()) : nullptr;
  if (!frame) return false;
  const eng::UiRect area = frame->Rect();
  // The size is a divisor below, so an empty canvas must stop here, with `out` untouched.
  if (area.width <= 0.0f || area.height <= 0.0f) return false;
  // Through the canvas's own space: a screen-space canvas stands turned in front of its camera.
  const eng::Node& root = frame->GetNode();
  // Starting inside out lets the first corner set both bounds. In an area from (-960, -540) sized
  // 1920 x 1080, a corner at (0, 0) becomes (0.5, 0.5).
  out.min = eng::Vec2(std::numeric_limits<float>::max());
  out.max = eng::Vec2(std::numeric_limits<float>::lowest());
  for (const eng::Vec3& corner : rect.WorldCorners()) {
    const eng::Vec2 f = (eng::Vec2(root.InverseTransformPoint(corner)) - area.Min()) / area.Size();
    out.min = glm::min(out.min, f);
    out.max = glm::max(out.max, f);
  }
  return true;
}

}  // namespace game
