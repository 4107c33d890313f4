// The camera follower drives the rig: targets, view offsets from the view table, smooth switches,
// zoom, shakes and the main camera's layers; the shadow camera keeps over the target.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/camera.h"
#include "engine/rig/camera_brain.h"
#include "engine/rig/impulse_source.h"
#include "engine/rig/virtual_camera.h"
#include "framework/config/config_manager.h"
#include "game/world/camera_follower.h"
#include "game/world/shadow_camera_follower.h"
#include "world_fixture.h"

namespace {

using game::CameraFollower;
using world_test::WorldTest;

void ExpectNear(const eng::Vec3& a, const eng::Vec3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Holds the parts of the rig that outlive a follower: both virtual cameras and the shadow camera.
// The main camera is built by MakeFollower, so a test can first set the screen or the
// configuration and can replace the follower between cases.
class CameraRigTest : public WorldTest {
 protected:
  CameraRigTest() {
    follower = W().CreateNode("FollowerVCamera");
    // The follower camera starts inactive so that a test can see SetFollowTarget switch it on.
    follower->SetActive(false);
    followerCam = follower->AddComponent<eng::VirtualCamera>();
    follower->AddComponent<eng::ImpulseSource>();
    shadowCam = W().CreateNode("ShadowVCamera")->AddComponent<eng::VirtualCamera>();
    shadowCam->SetPriority(5);
    shadowCamera = W().CreateNode("ShadowCamera");
    // Away from the origin in x and z, so that a move over the target shows; the height of 40 is
    // the part that must survive.
    shadowCamera->SetPosition(eng::Vec3(7, 40, 7));
    shadowCamera->AddComponent<game::ShadowCameraFollower>();
  }

  CameraFollower* MakeFollower(bool enableDepthTex = true) {
    eng::Node* node = W().CreateNode("Main Camera");
    // The node stays inactive while its components are added and the follower's fields are filled
    // in, so the follower first becomes active with its cameras and depth setting in place.
    node->SetActive(false);
    camera = node->AddComponent<eng::Camera>();
    // Orthographic at first, so that the change to perspective in SetFollowTarget can be observed.
    camera->SetOrthographic(true);
    brain = node->AddComponent<eng::CameraBrain>();
    auto* f = node->AddComponent<CameraFollower>();
    f->enableDepthTex = enableDepthTex;
    f->followerVCamera = followerCam;
    f->shadowVCamera = shadowCam;
    node->SetActive(true);
    Step();
    return f;
  }
  // Game seconds until the follow offset reaches `end` (within a step).
  float TimeToReach(const eng::Vec3& end) {
    const float start = GameTime();
    // Returns 0 if the offset is already there. The loop gives up after 200 steps, so callers also
    // check the final offset rather than trust the time alone.
    for (int i = 0; i < 200 && glm::distance(followerCam->FollowOffset(), end) > 1e-4f; ++i) Step();
    return GameTime() - start;
  }

  eng::Node* follower = nullptr;
  eng::VirtualCamera* followerCam = nullptr;
  eng::VirtualCamera* shadowCam = nullptr;
  eng::Node* shadowCamera = nullptr;
  eng::Camera* camera = nullptr;
  eng::CameraBrain* brain = nullptr;
};

TEST_F(CameraRigTest, TheInstanceDrawsEveryLayerButTheOtherCamerasAndRendersDepthAsSet) {
  for (bool depth : {true, false}) {
    CameraFollower* f = MakeFollower(depth);
    EXPECT_EQ(CameraFollower::Instance(), f);
    EXPECT_EQ(f->mainCam(), camera);
    EXPECT_EQ(camera->DepthTextureEnabled(), depth);
    for (const char* layer : {"UI", "ShadowCamera", "ShadowTexBG", "Brush"}) {
      EXPECT_FALSE(eng::Layers::Contains(camera->CullingMask(), eng::Layers::NameToLayer(layer))) << layer;
    }
    for (const char* layer : {"Default", "Player", "Stone", "Frag", "Ground", "Grind", "TransparentFX"}) {
      EXPECT_TRUE(eng::Layers::Contains(camera->CullingMask(), eng::Layers::NameToLayer(layer))) << layer;
    }
    // Destroyed at once rather than at the end of a frame, so Instance() can be checked right away
    // and the second pass starts without an older follower.
    W().DestroyImmediate(&f->GetNode());
    EXPECT_EQ(CameraFollower::Instance(), nullptr) << "a gone instance is not handed out";
  }
}

TEST_F(CameraRigTest, WithoutATargetTheRigReportsTheOriginAndTheShadowCameraSitsOverIt) {
  CameraFollower* f = MakeFollower();
  EXPECT_EQ(f->GetTargetPosition(), eng::Vec3(0.0f));
  Step();
  EXPECT_EQ(shadowCamera->Position(), eng::Vec3(0, 40, 0));
}

TEST_F(CameraRigTest, FollowingATargetSetsBothCamerasAndTheStartViewAtOnce) {
  CameraFollower* f = MakeFollower();
  eng::Node* vehicle = W().CreateNode("Vehicle");
  vehicle->SetPosition(eng::Vec3(3, 0.5f, -4));
  f->SetFollowTarget(vehicle);
  EXPECT_TRUE(follower->ActiveSelf());
  EXPECT_EQ(followerCam->Follow(), vehicle);
  EXPECT_EQ(followerCam->LookAt(), vehicle);
  EXPECT_EQ(shadowCam->Follow(), vehicle);
  EXPECT_EQ(shadowCam->LookAt(), vehicle);
  EXPECT_FALSE(camera->Orthographic());
  EXPECT_EQ(f->initOffset, eng::Vec3(0, 8, -8));
  EXPECT_EQ(followerCam->FollowOffset(), eng::Vec3(0, 8, -8));
  EXPECT_EQ(f->GetTargetPosition(), eng::Vec3(3, 0.5f, -4));

  vehicle->SetPosition(eng::Vec3(-6, 1, 2));
  Step();
  EXPECT_EQ(shadowCamera->Position(), eng::Vec3(-6, 40, 2)) << "over the target, at its own height";
}

TEST_F(CameraRigTest, AViewThatIsNotInTheTableChangesNothing) {
  CameraFollower* f = MakeFollower();
  // View 2 has an offset of (0, 10, -10), unlike the start view's (0, 8, -8), so falling back to
  // the start view would be noticed as well as a jump to some other offset.
  f->SetCameraView(2, false);
  f->SetCameraView(77, false);
  f->SetCameraView(77, true);
  // A smooth switch would only show over time, so a few steps pass before the offset is compared.
  Step(5);
  EXPECT_EQ(f->initOffset, eng::Vec3(0, 10, -10));
  EXPECT_EQ(followerCam->FollowOffset(), eng::Vec3(0, 10, -10));
}

TEST_F(CameraRigTest, ASmoothSwitchTakesHalfTheDistanceInSecondsAtMostOne) {
  struct Case {
    eng::Vec3 from, to;
    float seconds;
  };
  // From (0, 10, -10) to (0, 10.5, -10.5) is 0.7071 units, and half of that is 0.35355 s. The
  // second move is 4 units and the third about 17, so their halves of 2 and 8.5 are capped at 1 s.
  // The last has no distance and takes no time.
  for (const Case& c : {Case{{0, 10, -10}, {0, 10.5f, -10.5f}, 0.35355f}, Case{{0, 8, -8}, {0, 8, -4}, 1.0f},
                        Case{{0, 8, -8}, {0, 20, -20}, 1.0f}, Case{{0, 8, -8}, {0, 8, -8}, 0.0f}}) {
    SCOPED_TRACE(testing::Message() << "to " << c.to.y << "," << c.to.z);
    CameraFollower* f = MakeFollower();
    f->SwitchCameraView(c.from, false);
    f->SwitchCameraView(c.to, true);
    EXPECT_NEAR(TimeToReach(c.to), c.seconds, kStep + 1e-4f);
    ExpectNear(followerCam->FollowOffset(), c.to);
    W().DestroyImmediate(&f->GetNode());
  }
}

TEST_F(CameraRigTest, ALaterSwitchWinsOverOneStillUnderWay) {
  CameraFollower* f = MakeFollower();
  f->SwitchCameraView(eng::Vec3(0, 8, -8), false);
  f->SwitchCameraView(eng::Vec3(0, 20, -20), true);
  // The smooth move covers about 17 units and so lasts the full second; after 0.3 s it is still
  // under way when the immediate switch comes.
  RunFor(0.3f);
  f->SwitchCameraView(eng::Vec3(0, 5, -5), false);
  // Longer than the 0.7 s the first move had left, so if it were still running it would have
  // overwritten the new offset by now.
  RunFor(1.0f);
  EXPECT_EQ(followerCam->FollowOffset(), eng::Vec3(0, 5, -5));
}

TEST_F(CameraRigTest, ZoomMovesBackAndUpButNeverNearerThanTheTableView) {
  struct Case {
    int view;  // sets initOffset
    float height;
    eng::Vec3 expected;
  };
  // Height 10 asks for about 12.68 up and back, which view 1 takes. View 4 is expected to stay at
  // 20 up and back, because the zoom would otherwise bring the camera nearer than the table
  // allows.
  for (const Case& c : {Case{1, 10.0f, {0, 12.679492f, -12.679492f}}, Case{4, 10.0f, {0, 20, -20}}}) {
    SCOPED_TRACE(testing::Message() << "view " << c.view);
    CameraFollower* f = MakeFollower();
    f->SetCameraView(c.view, false);
    f->SetViewZoom(c.height);
    // A smooth switch lasts at most one second, so after 1.1 s the offset has settled.
    RunFor(1.1f);
    ExpectNear(followerCam->FollowOffset(), c.expected);
    W().DestroyImmediate(&f->GetNode());
  }
}

TEST_F(CameraRigTest, AShakeComesFromTheFollowerCamerasImpulseSource) {
  CameraFollower* f = MakeFollower();
  eng::Node* vehicle = W().CreateNode("Vehicle");
  f->SetFollowTarget(vehicle);
  Step(3);
  // The shake is read from the brain, which must be following the camera that carries the impulse
  // source; the steps before this give it time to take that camera up.
  ASSERT_EQ(brain->LiveCamera(), followerCam);
  EXPECT_EQ(brain->ShakeOffset(), eng::Vec3(0.0f));
  f->ShakeCamera(10.0f);
  float largest = 0.0f;
  for (int i = 0; i < 5; ++i) {
    Step();
    // The largest offset over several frames is kept, because a shake may pass through zero in a
    // single one.
    largest = std::max(largest, glm::length(brain->ShakeOffset()));
  }
  EXPECT_GT(largest, 0.0f);
}

// Every portrait size keeps the configured width of ground in view at the vehicle (on a narrow phone
// the sell point beside the start stood half off the screen): a screen that shows less moves the
// camera back along its offset until the width fits; one that shows more keeps the table's offset.
TEST_F(CameraRigTest, ANarrowScreenMovesTheCameraBackUntilTheViewWidthFits) {
  struct Case {
    const char* what;
    float width;  // "CameraViewWidth"; 0: none
    eng::Vec2i screen;
    bool movedBack;
  };
  const Case cases[] = {{"the view already wide enough", 2.0f, {540, 960}, false},
                        {"a 9:16 screen", 11.5f, {540, 960}, true},
                        {"a narrower phone", 11.5f, {1080, 2340}, true},
                        {"no width configured", 0.0f, {1080, 2340}, false}};
  const eng::Vec3 table(0, 8, -8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The manager lives for one pass of the loop only, so GF::Config is set back to null before
    // the pass ends; otherwise it would point to a destroyed object.
    fw::ConfigManager config{env.events->manager, env.resources->manager};
    std::string error;
    ASSERT_TRUE(config.ParseData("\tCameraViewWidth\t\t" + std::to_string(c.width) + "\n", error)) << error;
    game::GF::Config = &config;
    W().GetScreen().SetSize(c.screen.x, c.screen.y);
    CameraFollower* f = MakeFollower();
    f->SetFollowTarget(W().CreateNode("Vehicle"));
    const eng::Vec3 offset = followerCam->FollowOffset();
    ExpectNear(glm::normalize(offset), glm::normalize(table));
    const float distance = glm::length(offset);
    // The width in view at the vehicle's distance: twice the distance times the tangent of half
    // the vertical field of view, times the aspect. For example, at 60 degrees and 540 by 960 the
    // table's distance of 11.31 shows about 7.35, so a width of 11.5 would need a distance of
    // about 17.7.
    const float seen = 2.0f * distance * std::tan(glm::radians(camera->FieldOfView()) * 0.5f) * camera->Aspect();
    if (c.movedBack) {
      EXPECT_GT(distance, glm::length(table) + 0.1f);
      EXPECT_NEAR(seen, c.width, 1e-3f) << "just wide enough";
    } else {
      ExpectNear(offset, table);
    }
    game::GF::Config = nullptr;
    W().DestroyImmediate(&f->GetNode());
  }
}

}  // namespace
