/*
 * Converts in two steps, between node and root canvas by a matrix and between canvas and screen by
 * the canvas itself. Both directions start from RelativeToRoot and leave the output point
 * untouched when they return false.
 */
#include "engine/ui/ui_geometry.h"

#include <cmath>

#include "engine/core/node.h"
#include "engine/ui/canvas.h"

namespace eng {
namespace {

// The node's space relative to its root canvas's space, as a 2-D affine map.
bool RelativeToRoot(const Node& node, const Canvas*& root, Mat4& relative) {
  const Canvas* canvas = node.GetComponentInParent<Canvas>();
  if (!canvas) return false;
  root = canvas->RootCanvas();
  if (root->RenderMode() == CanvasRenderMode::WorldSpace) return false;
  relative = glm::inverse(root->GetNode().LocalToWorldMatrix()) * node.LocalToWorldMatrix();
  return true;
}

}  // namespace

bool ScreenToLocalPoint(const Node& node, const Vec2& screen, Vec2& local) {
  const Canvas* root = nullptr;
  Mat4 m;
  if (!RelativeToRoot(node, root, m)) return false;
  Vec2 p;
  if (!root->ScreenToCanvasPoint(screen, p)) return false;
  // Inverts the 2x2 part by hand; glm indexes column first. With scale 2 and offset (10, 0),
  // canvas point (14, 6) gives q = (4, 6), det = 4 and local (2, 3).
  const float a = m[0][0], b = m[0][1], c = m[1][0], d = m[1][1];
  const float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return false;
  const Vec2 q = p - Vec2(m[3][0], m[3][1]);
  local = {(d * q.x - c * q.y) / det, (-b * q.x + a * q.y) / det};
  return true;
}

bool LocalToScreenPoint(const Node& node, const Vec2& local, Vec2& screen) {
  const Canvas* root = nullptr;
  Mat4 m;
  if (!RelativeToRoot(node, root, m)) return false;
  const Vec4 p = m * Vec4(local, 0.0f, 1.0f);
  screen = root->CanvasToScreenPoint({p.x, p.y});
  return true;
}

}  // namespace eng
