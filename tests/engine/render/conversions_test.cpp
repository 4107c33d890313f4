// Camera conversions between world, viewport and screen points; no drawing needed.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace {

// Checks the camera's point conversions by turning points one way and back, and by comparing some
// results with values worked out by hand. The round trips show that two conversions undo each
// other, while the hand-worked corners, distances and rays pin down the scale and the origin. The
// z of a viewport or screen point is its distance in front of the camera, measured along the view
// direction. No frame is run, so the conversions have to follow the camera's settings at once.
void ExpectNear(const eng::Vec3& a, const eng::Vec3& b, float tol, const char* what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

class Conversions : public ::testing::Test {
 protected:
  // A portrait screen with an aspect of 0.5625, so mixing up width and height shows in the
  // results.
  void SetUp() override { world_.GetScreen().SetSize(1080, 1920); }
  eng::Camera* MakeCamera(bool ortho, const eng::Vec3& position, const eng::Vec3& euler) {
    eng::Node* n = world_.CreateNode("Camera");
    n->SetPosition(position);
    n->SetEulerAngles(euler);
    auto* c = n->AddComponent<eng::Camera>();
    c->SetOrthographic(ortho);
    return c;
  }
  eng::World world_;
};

TEST_F(Conversions, OrthographicPointsRoundTrip) {
  struct Case {
    const char* name;
    eng::Vec3 position, euler;
    float size;
    eng::ViewportRect rect;
  };
  const Case cases[] = {
      {"ui camera", {0, 0, -10}, {0, 0, 0}, 6.67f, {}},
      {"height map camera looking down", {3, 20, -4}, {90, 0, 0}, 15.0f, {}},
      {"turned and rolled", {-2, 1, 5}, {20, 35, 10}, 2.5f, {}},
      {"half-screen viewport", {0, 0, 0}, {0, 0, 0}, 4.0f, {0.5f, 0.25f, 0.5f, 0.5f}},
  };
  // The points cover the middle, two opposite corners and an uneven spot, at different depths, so
  // that a lost z or an offset in one axis cannot cancel out.
  const eng::Vec3 viewportPoints[] = {{0.5f, 0.5f, 1.0f}, {0, 0, 3}, {1, 1, 1}, {0.25f, 0.8f, 7.5f}};
  for (const Case& c : cases) {
    eng::Camera* cam = MakeCamera(true, c.position, c.euler);
    cam->SetOrthographicSize(c.size);
    cam->SetRect(c.rect);
    for (const eng::Vec3& v : viewportPoints) {
      const eng::Vec3 world = cam->ViewportToWorldPoint(v);
      ExpectNear(cam->WorldToViewportPoint(world), v, 1e-4f, c.name);
      const eng::Vec3 screen = cam->WorldToScreenPoint(world);
      ExpectNear(cam->ScreenToWorldPoint(screen), world, 1e-3f, c.name);
    }
    // Each case makes its own camera, and it goes with its node so that the next case starts
    // alone.
    world_.DestroyImmediate(&cam->GetNode());
  }
}

TEST_F(Conversions, UiCameraCornerIsHalfTheViewInWorldUnits) {
  // What fitting the canvas reads: the upper-right corner of an orthographic view.
  eng::Camera* cam = MakeCamera(true, {0, 0, -10}, {0, 0, 0});
  cam->SetOrthographicSize(6.67f);
  const eng::Vec3 corner = cam->ViewportToWorldPoint({1, 1, 1});
  // The orthographic size is half the view's height, and the aspect scales it to half the width:
  // 6.67 * 0.5625 is about 3.752.
  EXPECT_NEAR(corner.x, 6.67f * 1080.0f / 1920.0f, 1e-4f);
  EXPECT_NEAR(corner.y, 6.67f, 1e-4f);
  // One unit in front of a camera at z = -10 that looks along +z.
  EXPECT_NEAR(corner.z, -9.0f, 1e-4f);
  ExpectNear(cam->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10.0f}, 1e-5f, "centre");
  ExpectNear(cam->ViewportToScreenPoint({0, 0, 0}), {0, 0, 0}, 1e-4f, "lower-left pixel");
  // Near 1920 neighbouring floats are about 0.00012 apart, so the tolerance of 1e-4 used for small
  // values would demand an exact result here.
  ExpectNear(cam->ViewportToScreenPoint({1, 1, 0}), {1080, 1920, 0}, 1e-3f, "upper-right pixel");
}

TEST_F(Conversions, PerspectivePointsRoundTripAndKeepTheirDistance) {
  eng::Camera* cam = MakeCamera(false, {0, 12, -10}, {45, 10, 0});
  cam->SetFieldOfView(40.0f);
  const eng::Vec3 worlds[] = {{0, 0, 0}, {3, -1, 8}, {-5, 2, 1}};
  for (const eng::Vec3& w : worlds) {
    const eng::Vec3 v = cam->WorldToViewportPoint(w);
    // Depth is the offset projected on the forward axis, not the straight distance to the point,
    // which is longer for points off the axis.
    EXPECT_NEAR(v.z, glm::dot(w - cam->GetNode().Position(), cam->GetNode().Forward()), 1e-4f);
    ExpectNear(cam->ViewportToWorldPoint(v), w, 1e-3f, "viewport");
    ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(w)), w, 1e-3f, "screen");
  }
  // The top edge of the view is half the field of view above the axis.
  const eng::Vec3 top = cam->ViewportToWorldPoint({0.5f, 1.0f, 10.0f});
  const eng::Vec3 centre = cam->ViewportToWorldPoint({0.5f, 0.5f, 10.0f});
  // Half of the 40 degree field of view is 20 degrees, so at depth 10 the edge lies 10 * tan(20°),
  // about 3.64 units, from the centre.
  EXPECT_NEAR(glm::length(top - centre), 10.0f * std::tan(glm::radians(20.0f)), 1e-3f);
}

TEST_F(Conversions, ScreenPointRaysStartOnTheNearPlane) {
  eng::Camera* persp = MakeCamera(false, {0, 10, -10}, {45, 0, 0});
  // The middle of the 1080 x 1920 screen.
  const eng::Ray centre = persp->ScreenPointToRay({540, 960});
  ExpectNear(centre.direction, persp->GetNode().Forward(), 1e-4f, "centre ray");
  EXPECT_NEAR(glm::dot(centre.origin - persp->GetNode().Position(), persp->GetNode().Forward()), persp->NearClipPlane(),
              1e-4f);
  // A ray through a pixel passes through the world points drawn at that pixel.
  const eng::Vec3 target(2, 0, 3);
  const eng::Vec3 s = persp->WorldToScreenPoint(target);
  const eng::Ray r = persp->ScreenPointToRay({s.x, s.y});
  // Finds the point of the ray closest to the target, which takes a direction of unit length. It
  // equals the target only if the ray really passes through it.
  const float t = glm::dot(target - r.origin, r.direction);
  ExpectNear(r.GetPoint(t), target, 1e-3f, "through pixel");

  eng::Camera* ortho = MakeCamera(true, {0, 10, 0}, {90, 0, 0});
  // At a corner pixel an orthographic ray still points straight along the view; only its origin
  // moves with the pixel.
  const eng::Ray down = ortho->ScreenPointToRay({0, 0});
  ExpectNear(down.direction, {0, -1, 0}, 1e-5f, "ortho ray");
  ExpectNear(down.origin, ortho->ViewportToWorldPoint({0, 0, ortho->NearClipPlane()}), 1e-4f, "ortho origin");
}

TEST_F(Conversions, TargetTextureSetsThePixelSpace) {
  eng::Camera* cam = MakeCamera(true, {0, 0, 0}, {0, 0, 0});
  // The texture's size replaces the screen's, so the aspect becomes 256 / 128 = 2 in place of the
  // portrait 0.5625.
  cam->SetTargetTexture(eng::RenderTexture::Create(256, 128));
  EXPECT_EQ(cam->TargetSize(), eng::Vec2i(256, 128));
  EXPECT_FLOAT_EQ(cam->Aspect(), 2.0f);
  ExpectNear(cam->ViewportToScreenPoint({1, 1, 0}), {256, 128, 0}, 1e-4f, "corner");
}

}  // namespace
