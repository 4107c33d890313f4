// The "Game" scene: the camera rig the camera follower drives, the shadow camera and the light.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/layers.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/rig/camera_brain.h"
#include "engine/rig/impulse_source.h"
#include "engine/rig/virtual_camera.h"
#include "game/core/gf.h"
#include "game/data/camera_view_table.h"
#include "scene_fixture.h"

namespace {

using eng::Layers;
using scenes_test::SceneFixture;

// Looks the layer up by name on each call and tests it against the camera's culling mask, so the
// tests follow the layer table and hold no bit numbers.
bool Draws(const eng::Camera& camera, const char* layer) {
  return Layers::Contains(camera.CullingMask(), Layers::NameToLayer(layer));
}

// The start view of the camera view table, read as the game reads its rows.
eng::Vec3 StartViewOffset() {
  // Reads the copy under the assets root, so the expected offset comes from the game's data and
  // not from a constant here.
  std::ifstream in(scenes_test::AssetsRoot() + "/DataTable/CameraViewTable.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    game::CameraViewTable row;
    // A row that does not parse is passed over like one with another id; the first good row with
    // id 1 ends the search.
    if (row.ParseDataRow(line, nullptr) && row.Id() == 1) return row.FollowOffset();
  }
  // The function returns a value, so a fatal ASSERT can not be used here: the failure is recorded
  // and the caller goes on with a zero offset.
  ADD_FAILURE() << "CameraViewTable has no view 1";
  return eng::Vec3(0.0f);
}

class GameScene : public SceneFixture {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the tests can take the built
  // scene for granted.
  void SetUp() override { ASSERT_NE(Build("Game"), nullptr) << Complaints(); }
  // The path starts at the scene's root, so a node moved under another parent is no longer found
  // by its name alone.
  eng::Node* Node(const char* name) const { return world->FindNode(std::string("Game/") + name); }
};

TEST_F(GameScene, MainCameraSeesTheLevelButNotTheOtherCamerasLayers) {
  Frame();
  EXPECT_EQ(Complaints(), "");
  eng::Camera* main = eng::Camera::Main(*world);
  ASSERT_NE(main, nullptr) << "a camera tagged MainCamera";
  EXPECT_FALSE(main->Orthographic());
  EXPECT_GE(main->FieldOfView(), 45.0f);
  EXPECT_LE(main->FieldOfView(), 50.0f);
  EXPECT_EQ(main->ClearFlags(), eng::CameraClearFlags::SolidColor);
  const eng::Color sky = main->BackgroundColor();
  EXPECT_GT(sky.b, sky.r) << "a sky-blue background";
  EXPECT_NE(main->GetNode().GetComponent<eng::CameraBrain>(), nullptr);
  for (const char* layer : {"Default", "Player", "Stone", "Frag", "Ground", "Grind", "TransparentFX"}) {
    EXPECT_TRUE(Draws(*main, layer)) << layer;
  }
  for (const char* layer : {"UI", "Brush", "ShadowTexBG", "ShadowCamera"}) EXPECT_FALSE(Draws(*main, layer)) << layer;
}

TEST_F(GameScene, FollowerCameraIsLiveAtTheStartViewLookingAtTheOrigin) {
  eng::Node* follower = Node("FollowerVCamera");
  eng::Node* shadow = Node("ShadowVCamera");
  ASSERT_NE(follower, nullptr);
  ASSERT_NE(shadow, nullptr);
  auto* followerCam = follower->GetComponent<eng::VirtualCamera>();
  auto* shadowCam = shadow->GetComponent<eng::VirtualCamera>();
  ASSERT_NE(followerCam, nullptr);
  ASSERT_NE(shadowCam, nullptr);
  EXPECT_GT(followerCam->Priority(), shadowCam->Priority());
  EXPECT_NE(follower->GetComponent<eng::ImpulseSource>(), nullptr) << "shakes come from the follower's node";

  const eng::Vec3 offset = StartViewOffset();
  // Compared exactly, with no tolerance: a change to view 1 in the table needs the same change on
  // both virtual cameras in the scene.
  EXPECT_EQ(followerCam->FollowOffset(), offset);
  EXPECT_EQ(shadowCam->FollowOffset(), offset);

  // The main camera's pose and the live state are read only after a frame has run, since the brain
  // places the camera during it.
  Frame();
  eng::Camera* main = eng::Camera::Main(*world);
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(followerCam->IsLive());
  // Without a target yet the brain shows the follower's own pose: the start view over the origin.
  const eng::Vec3 eye = main->GetNode().Position();
  EXPECT_NEAR(glm::distance(eye, offset), 0.0f, 1e-3f);
  const eng::Vec3 forward = main->GetNode().Forward();
  // The point of the view line nearest the origin, with forward of length 1. From eye (0, 10, -10)
  // looking along (0, -0.707, 0.707) the dot product is about 14.14, and that far along the line
  // lies (0, 0, 0).
  const eng::Vec3 closest = eye + forward * glm::dot(-eye, forward);
  EXPECT_LT(glm::length(closest), 0.05f) << "the view centre is the origin";
}

TEST_F(GameScene, ShadowCameraLooksDownIntoItsOwnTexture) {
  eng::Node* node = Node("ShadowCamera");
  ASSERT_NE(node, nullptr);
  auto* camera = node->GetComponent<eng::Camera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(camera->Orthographic());
  // For a unit vector this allows a tilt of about 0.8 degrees from straight down.
  EXPECT_NEAR(node->Forward().y, -1.0f, 1e-4f);
  EXPECT_NE(camera->TargetTexture(), nullptr) << "it must not paint over the screen";
  EXPECT_TRUE(Draws(*camera, "ShadowCamera"));
  EXPECT_TRUE(Draws(*camera, "ShadowTexBG"));
  for (const char* layer : {"UI", "Default", "Ground", "Player", "Brush"}) EXPECT_FALSE(Draws(*camera, layer)) << layer;
  EXPECT_LT(camera->Depth(), eng::Camera::Main(*world)->Depth()) << "drawn before the main camera reads it";
}

TEST_F(GameScene, SunlightComesWarmFromHighFrontLeft) {
  eng::Light* light = nullptr;
  // Only direct children of the first root are searched, and the first light found ends the loop.
  for (size_t i = 0; i < world->Root(0)->ChildCount() && !light; ++i) {
    light = world->Root(0)->Child(i)->GetComponent<eng::Light>();
  }
  ASSERT_NE(light, nullptr);
  // Forward is the way the light travels, so the signs are opposite to where it comes from:
  // positive x means from the left. A y below -0.6 puts it more than about 37 degrees above the
  // horizon.
  const eng::Vec3 towards = light->GetNode().Forward();
  EXPECT_LT(towards.y, -0.6f) << "high";
  EXPECT_GT(towards.x, 0.0f) << "from the left";
  EXPECT_GT(towards.z, 0.0f) << "from the camera's side";
  EXPECT_GT(light->GetColor().r, light->GetColor().b) << "warm";
  EXPECT_TRUE(light->Shadows());
}

// Both scenes together, as at run time: the interface draws after the game's picture.
TEST_F(GameScene, UiCameraDrawsAfterTheMainCamera) {
  // Start joins the Game scene that SetUp built in the same world, so the main camera must still
  // be found with both present.
  ASSERT_NE(Build("Start"), nullptr) << Complaints();
  Frame();
  ASSERT_NE(game::GF::UICamera, nullptr);
  eng::Camera* main = eng::Camera::Main(*world);
  ASSERT_NE(main, nullptr);
  EXPECT_NE(main, game::GF::UICamera);
  EXPECT_GT(game::GF::UICamera->Depth(), main->Depth());
}

}  // namespace
