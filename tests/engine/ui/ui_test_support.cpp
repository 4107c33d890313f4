/*
 * Builds canvases and rects in code, steps the world with hand-fed input and compares what was
 * drawn through pixels read back. Screen size, projection, clear and readback share kWidth and
 * kHeight, so a screen point and a pixel refer to the same grid. The shared GL context from Gl()
 * has to exist before DrawWorld or ReadPixels runs; building and stepping a world goes through the
 * world alone.
 */
#include "ui_test_support.h"

#include <algorithm>

#include "engine/render/window_target.h"
#include "engine/ui/canvas_scaler.h"

namespace ui_test {

const testing_support::OffscreenGl& Gl() { return testing_support::SharedOffscreenGl(kWidth, kHeight); }

eng::Canvas* MakeCanvas(eng::World& world, eng::CanvasRenderMode mode, const std::string& name) {
  world.GetScreen().SetSize(kWidth, kHeight);
  eng::Node* node = world.CreateNode(name);
  node->SetLayer(eng::Layers::kUI);
  auto* canvas = node->AddComponent<eng::Canvas>();
  canvas->SetRenderMode(mode);
  auto* scaler = node->AddComponent<eng::CanvasScaler>();
  // Both axes shrink alike, 540 / 1080 = 960 / 1920 = 0.5, so width and height ask for the same
  // scale.
  scaler->SetReferenceResolution({1080.0f, 1920.0f});
  return canvas;
}

eng::RectTransform* MakeRect(eng::Node& parent, const std::string& name, eng::Vec2 anchorMin, eng::Vec2 anchorMax,
                             eng::Vec2 anchoredPosition, eng::Vec2 sizeDelta) {
  eng::RectTransform* rt = eng::RectTransform::CreateChild(parent, name);
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetAnchoredPosition(anchoredPosition);
  rt->SetSizeDelta(sizeDelta);
  return rt;
}

eng::RenderContext PerspectiveContext(eng::Vec3 position, float fovDegrees, eng::Quat rotation) {
  eng::RenderContext c;
  c.cameraPosition = position;
  c.cameraForward = rotation * eng::kForward;
  const eng::Mat4 cameraToWorld = glm::translate(eng::Mat4(1.0f), position) * glm::mat4_cast(rotation);
  // glm::perspective expects the scene along -Z, so z is negated after the inverse: a point 5
  // ahead of the default camera gets view z = -5.
  c.view = glm::scale(eng::Mat4(1.0f), eng::Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
  c.projection = glm::perspective(glm::radians(fovDegrees), static_cast<float>(kWidth) / kHeight, 0.3f, 1000.0f);
  c.viewProjection = c.projection * c.view;
  c.targetSize = {kWidth, kHeight};
  return c;
}

void DrawWorld(eng::World& world, const eng::RenderContext& context, eng::Vec4 clear) {
  eng::ClearWindow(kWidth, kHeight, eng::Color(clear.x, clear.y, clear.z, clear.w));
  std::vector<eng::CustomDrawable*> list = eng::CustomDrawable::EnabledIn(world);
  // Stable, so drawables with equal sorting orders keep the order of EnabledIn.
  std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->SortingOrder() < b->SortingOrder(); });
  for (eng::CustomDrawable* d : list) d->Draw(context);
}

Pixels ReadPixels() { return testing_support::ReadWindow(kWidth, kHeight); }

std::string SavePng(const Pixels& p, const std::string& name) { return testing_support::SaveShot(p, "ui_" + name); }

void Frame(eng::World& world, const std::function<void(eng::Input&)>& feed) {
  // Feeding sits between BeginFrame and Step, so this step sees the input.
  world.GetInput().BeginFrame();
  if (feed) feed(world.GetInput());
  world.Step(1.0f / 60.0f);
}

void Tap(eng::World& world, eng::Vec2 screen) {
  Frame(world, [&](eng::Input& in) { in.PointerPressed(screen); });
  Frame(world, [&](eng::Input& in) { in.PointerReleased(screen); });
}

}  // namespace ui_test
