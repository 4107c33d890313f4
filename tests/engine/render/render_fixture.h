// Shared set-up of the render tests: an offscreen GL context, a world whose screen matches it, and
// helpers that build scenes and read real pixels back. Set ORE_TEST_SHOTS to a folder to also get
// each checked frame as a PNG there.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_system.h"
#include "support/offscreen_gl.h"

namespace render_test {

inline constexpr eng::Color kClear{0.0f, 0.0f, 0.0f, 1.0f};

// Writes rows-bottom-up RGBA pixels as a PNG when ORE_TEST_SHOTS names a folder (support/pixel_readback.h).
void SaveShot(const std::string& name, int width, int height, const std::vector<eng::Color32>& pixels);

class RenderTest : public ::testing::Test {
 protected:
  explicit RenderTest(int width = 64, int height = 64) : gl_(width, height) {}

  void SetUp() override {
    ASSERT_TRUE(gl_.Ok()) << gl_.Error();
    world_.GetScreen().SetSize(gl_.Width(), gl_.Height());
  }

  // A perspective camera at `position` looking along +z, clearing to kClear.
  eng::Camera* MakeCamera(const eng::Vec3& position = {0.0f, 0.0f, -5.0f}, const char* name = "Camera");
  eng::MeshRenderer* MakeBox(const eng::Vec3& position, std::shared_ptr<eng::Material> material,
                             const eng::Vec3& scale = eng::Vec3(1.0f));
  static std::shared_ptr<eng::Material> Unlit(const eng::Color& c, eng::BlendMode blend = eng::BlendMode::Opaque);
  static std::shared_ptr<eng::Material> Lit(const eng::Color& c);

  // The frame as the window holds it, rows from the bottom.
  std::vector<eng::Color32> Frame() const;
  eng::Color32 Pixel(int x, int y) const;
  eng::Color32 Centre() const { return Pixel(gl_.Width() / 2, gl_.Height() / 2); }
  void Shot(const std::string& name) const;
  int Width() const { return gl_.Width(); }
  int Height() const { return gl_.Height(); }

  testing_support::OffscreenGl gl_;
  eng::World world_;
};

bool NearColor(eng::Color32 actual, eng::Color expected, int tolerance = 3);
std::string Describe(eng::Color32 c);

}  // namespace render_test
