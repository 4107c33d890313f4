/*
 * Caches a graphic's mesh and tests points against its rect. Mesh calls the subclass's BuildMesh
 * only when the graphic is dirty or its rect or pixel density differs from the last build;
 * otherwise it returns the stored mesh. A subclass must therefore mark itself dirty whenever
 * another input of its mesh changes.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace eng {

void Graphic::Awake() { RectTransform::Of(GetNode()); }

void Graphic::SetColor(const eng::Color& c) {
  if (color_ == c) return;
  color_ = c;
  dirty_ = true;
}

RectTransform* Graphic::GetRectTransform() const { return GetNode().GetComponent<RectTransform>(); }

Canvas* Graphic::GetCanvas() const { return GetNode().GetComponentInParent<Canvas>(); }

const UiMesh& Graphic::Mesh(float pixelsPerUnit) {
  const RectTransform* rt = GetRectTransform();
  const UiRect rect = rt ? rt->Rect() : UiRect{};
  if (dirty_ || rect != builtRect_ || pixelsPerUnit != builtPixelsPerUnit_) {
    mesh_.Clear();
    BuildMesh(mesh_, rect, pixelsPerUnit);
    builtRect_ = rect;
    builtPixelsPerUnit_ = pixelsPerUnit;
    dirty_ = false;
  }
  return mesh_;
}

bool Graphic::Raycast(const Vec2& localPoint) const {
  const RectTransform* rt = GetRectTransform();
  return rt && rt->Rect().Contains(localPoint);
}

}  // namespace eng
