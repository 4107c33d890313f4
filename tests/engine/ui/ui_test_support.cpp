#include "ui_test_support.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/ui/canvas_scaler.h"
#include "support/offscreen_gl.h"

namespace ui_test {

bool HaveGl() {
  static const auto gl = std::make_unique<testing_support::OffscreenGl>(kWidth, kHeight);
  return gl->Ok();
}

eng::Canvas* MakeCanvas(eng::World& world, eng::CanvasRenderMode mode, const std::string& name) {
  world.GetScreen().SetSize(kWidth, kHeight);
  eng::Node* node = world.CreateNode(name);
  node->SetLayer(eng::Layers::kUI);
  auto* canvas = node->AddComponent<eng::Canvas>();
  canvas->SetRenderMode(mode);
  auto* scaler = node->AddComponent<eng::CanvasScaler>();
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
  c.view = glm::scale(eng::Mat4(1.0f), eng::Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
  c.projection = glm::perspective(glm::radians(fovDegrees), static_cast<float>(kWidth) / kHeight, 0.3f, 1000.0f);
  c.viewProjection = c.projection * c.view;
  c.targetSize = {kWidth, kHeight};
  return c;
}

void DrawWorld(eng::World& world, const eng::RenderContext& context, eng::Vec4 clear) {
  glViewport(0, 0, kWidth, kHeight);
  glClearColor(clear.x, clear.y, clear.z, clear.w);
  glClearDepthf(1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  std::vector<eng::CustomDrawable*> list = eng::CustomDrawable::EnabledIn(world);
  std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->SortingOrder() < b->SortingOrder(); });
  for (eng::CustomDrawable* d : list) d->Draw(context);
}

int Pixels::Count(int x0, int y0, int x1, int y1, const std::function<bool(int, int, int)>& pred) const {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(height, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
      const std::uint8_t* p = At(x, y);
      if (pred(p[0], p[1], p[2])) ++n;
    }
  }
  return n;
}

Pixels ReadPixels() {
  Pixels p;
  p.width = kWidth;
  p.height = kHeight;
  p.rgba.resize(static_cast<size_t>(kWidth) * kHeight * 4);
  glFinish();
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
  return p;
}

std::string SavePng(const Pixels& p, const std::string& name) {
  std::filesystem::create_directories("ui_shots");
  const std::string path = "ui_shots/" + name + ".png";
  const int stride = p.width * 4;
  stbi_write_png(path.c_str(), p.width, p.height, 4, p.rgba.data() + static_cast<size_t>(p.height - 1) * stride,
                 -stride);
  return path;
}

void Frame(eng::World& world, const std::function<void(eng::Input&)>& feed) {
  world.GetInput().BeginFrame();
  if (feed) feed(world.GetInput());
  world.Step(1.0f / 60.0f);
}

void Tap(eng::World& world, eng::Vec2 screen) {
  Frame(world, [&](eng::Input& in) { in.PointerPressed(screen); });
  Frame(world, [&](eng::Input& in) { in.PointerReleased(screen); });
}

}  // namespace ui_test
