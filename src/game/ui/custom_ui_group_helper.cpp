/*
 * Gives a UI group its own canvas and keeps that canvas's sorting order in step with the group's
 * depth. Awake finds or adds the canvas, SetDepth updates the order, and Start applies the depth
 * again and stretches the group over its parent.
 */
#include "game/ui/custom_ui_group_helper.h"

#include "engine/assets/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace game {

void CustomUIGroupHelper::RegisterComponent(eng::ComponentRegistry& registry) {
  registry.Register<CustomUIGroupHelper>("CustomUIGroupHelper");
}

void CustomUIGroupHelper::Awake() {
  eng::Canvas* canvas = GetNode().GetComponent<eng::Canvas>();
  if (!canvas) canvas = GetNode().AddComponent<eng::Canvas>();
  cachedCanvas_.Reset(canvas);
  // The engine's event system hit-tests every canvas itself, so no extra raycaster is needed here.
}

void CustomUIGroupHelper::Start() {
  if (eng::Canvas* canvas = cachedCanvas_.Get()) {
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(Depth() * DepthFactor);
  }
  eng::RectTransform* rect = eng::RectTransform::Of(GetNode());
  // Anchors at the parent's corners with a zero size delta make the rectangle follow the parent's
  // size.
  rect->SetAnchors(eng::Vec2(0.0f), eng::Vec2(1.0f));
  rect->SetAnchoredPosition(eng::Vec2(0.0f));
  rect->SetSizeDelta(eng::Vec2(0.0f));
  GetNode().SetLocalPosition(eng::Vec3(0.0f));
}

void CustomUIGroupHelper::SetDepth(int depth) {
  fw::UIGroupHelper::SetDepth(depth);
  // Before Awake there is no canvas yet; Start then applies the depth. Depth 2 gives sorting order
  // 200.
  if (eng::Canvas* canvas = cachedCanvas_.Get()) {
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(depth * DepthFactor);
  }
}

}  // namespace game
