// Graphic: something a canvas draws in its node's rect (an image, a text). It keeps its mesh in rect
// space and rebuilds it only when it changed; the canvas places it in the world each frame.
// A graphic that is a raycast target receives (and blocks) the pointer where its rect is.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/ui/ui_mesh.h"
#include "engine/ui/ui_rect.h"

namespace eng {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  const eng::Color& Color() const { return color_; }
  void SetColor(const eng::Color& c);
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool v) { raycastTarget_ = v; }

  // Multipliers on top of the colour: a selectable's state tint and a toggle's show/hide fade.
  const eng::Color& TransitionTint() const { return tint_; }
  void SetTransitionTint(const eng::Color& c) { tint_ = c; }
  float FadeAlpha() const { return fadeAlpha_; }
  void SetFadeAlpha(float a) { fadeAlpha_ = a; }

  RectTransform* GetRectTransform() const;
  // The nearest canvas above (or on) the node.
  Canvas* GetCanvas() const;

  // The mesh in rect space; `pixelsPerUnit` is the screen density texts rasterise for.
  const UiMesh& Mesh(float pixelsPerUnit);
  void SetVerticesDirty() { dirty_ = true; }

  // Whether a point in the node's own space hits the graphic.
  virtual bool Raycast(const Vec2& localPoint) const;

  void Awake() override;

 protected:
  virtual void BuildMesh(UiMesh& mesh, const UiRect& rect, float pixelsPerUnit) = 0;

 private:
  eng::Color color_ = eng::Color::White();
  eng::Color tint_ = eng::Color::White();
  float fadeAlpha_ = 1.0f;
  bool raycastTarget_ = true;

  UiMesh mesh_;
  UiRect builtRect_{};
  float builtPixelsPerUnit_ = 0.0f;
  bool dirty_ = true;
};

}  // namespace eng
