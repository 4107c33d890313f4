// A world that does not draw still puts its screen-space canvases where a drawn frame does, so the
// world positions of UI rects (what game code flies things to, what a bot taps through the UI
// camera) read the same with drawing off.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui_test_support.h"

namespace {

struct Placement {
  eng::Vec3 position;
  eng::Quat rotation;
  eng::Vec3 scale;
  eng::Vec3 corner;  // a child rect's world centre
};

Placement Read(const eng::Canvas& canvas, const eng::RectTransform& child) {
  const auto corners = child.WorldCorners();
  return {canvas.GetNode().Position(), canvas.GetNode().Rotation(), canvas.GetNode().LossyScale(),
          (corners[0] + corners[2]) * 0.5f};
}

void ExpectNear(const eng::Vec3& a, const eng::Vec3& b, const char* what) {
  EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-3f * (1.0f + glm::length(b))) << what;
}

TEST(UndrawnCanvas, SitsWhereTheDrawnFramePutIt) {
  ASSERT_TRUE(ui_test::Gl().Ok());
  for (const bool withWorldCamera : {true, false}) {
    SCOPED_TRACE(withWorldCamera ? "in front of its world camera" : "in front of the last camera to draw it");
    eng::World world;
    eng::Canvas* canvas = ui_test::MakeCanvas(world, eng::CanvasRenderMode::ScreenSpaceCamera);
    eng::RectTransform* child = ui_test::MakeRect(canvas->GetNode(), "Button", {1, 0}, {1, 0}, {-200, 330}, {300, 300});
    auto makeCamera = [&world](const char* name, eng::Vec3 at, float yaw, float depth) {
      eng::Node* eye = world.CreateNode(name);
      eye->SetPosition(at);
      eye->SetRotation(glm::angleAxis(glm::radians(yaw), eng::Vec3(0, 1, 0)));
      auto* camera = eye->AddComponent<eng::Camera>();
      camera->SetDepth(depth);
      return camera;
    };
    eng::Camera* ui = makeCamera("UICamera", {3, 2, -8}, 20.0f, 1.0f);
    // Drawn first (lower depth): without a world camera the later one places the canvas.
    makeCamera("Behind", {-5, 1, 4}, -60.0f, 0.0f);
    if (withWorldCamera) canvas->SetWorldCamera(ui);
    canvas->SetPlaneDistance(50.0f);

    world.GetInput().BeginFrame();
    world.Step(1.0f / 60.0f);
    ASSERT_GT(eng::RenderSystem::Of(world).Stats().cameras, 0);
    const Placement drawn = Read(*canvas, *child);

    canvas->GetNode().SetPositionAndRotation(eng::Vec3(0.0f), eng::IdentityQuat());
    canvas->GetNode().SetLocalScale(eng::Vec3(1.0f));
    world.SetDrawing(false);
    world.GetInput().BeginFrame();
    world.Step(1.0f / 60.0f);
    const Placement undrawn = Read(*canvas, *child);
    ExpectNear(undrawn.position, drawn.position, "canvas position");
    ExpectNear(undrawn.scale, drawn.scale, "canvas scale");
    EXPECT_NEAR(std::abs(glm::dot(undrawn.rotation, drawn.rotation)), 1.0f, 1e-4f) << "canvas rotation";
    ExpectNear(undrawn.corner, drawn.corner, "a rect's world centre");
  }
}

}  // namespace
