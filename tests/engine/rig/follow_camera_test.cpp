/*
 * Checks how virtual cameras drive the main camera: following a target with damping, and handing
 * over from one camera to another. The tests never move the main camera through a virtual camera
 * directly; they change targets, offsets, priorities or enabled states, run frames, and read the
 * pose that reaches the main camera's node. The brain picks the live camera and blends between
 * poses. Expected values depend on the frame length of 0.02 s, so frame counts stand for times.
 */
#include <gtest/gtest.h>

#include "rig_fixture.h"

namespace {

using eng::Node;
using eng::Vec3;
using rig_test::ExpectNear;
using rig_test::RigTest;

TEST_F(RigTest, CameraHoldsItsFollowOffsetOnceDampingSettles) {
  Node* vehicle = world.CreateNode("vehicle");
  eng::VirtualCamera* cam = AddCamera("follower", 10);
  cam->SetFollow(vehicle);
  cam->SetLookAt(vehicle);
  cam->SetFollowOffset(Vec3(0, 10, -10));
  cam->SetDamping(Vec3(0.5f));
  Frames(1);  // a new target is jumped to, not swept to
  ExpectNear(mainCamera->Position(), Vec3(0, 10, -10));

  vehicle->SetPosition(Vec3(6, 0, 4));
  // If the offset turned with the vehicle, the camera would settle at (-4, 10, 4) instead of (6,
  // 10, -6).
  vehicle->SetEulerAngles(Vec3(0, 90, 0));  // the offset stays in world axes
  Frames(1);
  const Vec3 lagging = mainCamera->Position();
  EXPECT_GT(lagging.x, 0.0f);
  EXPECT_LT(lagging.x, 6.0f);
  // Another second is two damping times. Each leaves 1 % of the gap, so the 6 m in x shrink to
  // under 0.001 m, within the tolerance.
  Frames(50);
  ExpectNear(mainCamera->Position(), Vec3(6, 10, -6), 1e-3f);
  const Vec3 look = glm::normalize(vehicle->Position() - mainCamera->Position());
  EXPECT_LT(eng::Angle(mainCamera->Forward(), look), 0.05f);
}

TEST_F(RigTest, DampingIsPerAxisAndZeroIsRigid) {
  Node* vehicle = world.CreateNode("vehicle");
  eng::VirtualCamera* cam = AddCamera("follower", 10);
  cam->SetFollow(vehicle);
  cam->SetFollowOffset(Vec3(0));
  // Damping is the time to close 99 % of the gap, so the share left after t seconds is 0.01^(t /
  // damping). After 0.5 s that is 0.01 for y, and 0.01^0.25 = 0.316 for z. Zero closes the gap
  // within the frame.
  cam->SetDamping(Vec3(0.0f, 0.5f, 2.0f));
  Frames(1);
  vehicle->SetPosition(Vec3(10, 10, 10));
  Frames(1);
  EXPECT_FLOAT_EQ(mainCamera->Position().x, 10.0f);
  Frames(24);                                          // 0.5 s after the jump
  EXPECT_NEAR(mainCamera->Position().y, 9.9f, 0.01f);  // 99 % settled
  EXPECT_NEAR(mainCamera->Position().z, 10.0f * (1.0f - 0.316f), 0.05f);
}

TEST_F(RigTest, ChangedOffsetIsDampedAndNewTargetIsJumpedTo) {
  Node* a = world.CreateNode("a");
  Node* b = world.CreateNode("b");
  b->SetPosition(Vec3(50, 0, 0));
  eng::VirtualCamera* cam = AddCamera("follower", 10);
  cam->SetFollow(a);
  cam->SetFollowOffset(Vec3(0, 10, -10));
  Frames(1);
  cam->SetFollowOffset(Vec3(0, 12, -12));
  Frames(1);
  EXPECT_GT(mainCamera->Position().y, 10.0f);
  EXPECT_LT(mainCamera->Position().y, 12.0f);
  // The switch comes while the offset change is still being eased. The jump drops that lag too, so
  // the full new offset is expected at once.
  cam->SetFollow(b);
  Frames(1);
  ExpectNear(mainCamera->Position(), Vec3(50, 12, -12));
}

TEST_F(RigTest, CameraWithoutTargetsKeepsItsPose) {
  eng::VirtualCamera* cam = AddCamera("still", 10);
  cam->GetNode().SetPosition(Vec3(1, 2, 3));
  cam->GetNode().SetEulerAngles(Vec3(30, 45, 0));
  Node* vehicle = world.CreateNode("vehicle");
  cam->SetFollow(vehicle);
  cam->SetLookAt(vehicle);
  // The vehicle dies before a frame has run, so the camera was never moved towards it and must
  // still have the pose set above.
  world.DestroyImmediate(vehicle);  // targets that die read as none
  Frames(10);
  ExpectNear(mainCamera->Position(), Vec3(1, 2, 3));
  EXPECT_LT(eng::Angle(mainCamera->Rotation(), eng::Euler(30, 45, 0)), 0.01f);
}

TEST_F(RigTest, HigherPriorityCameraTakesOverAndTiesGoToTheLastEnabled) {
  // Without a blend a takeover is a cut, and the new position can be checked after a single frame.
  brain->SetBlendTime(0.0f);
  eng::VirtualCamera* low = AddCamera("low", 10);
  low->GetNode().SetPosition(Vec3(1, 0, 0));
  eng::VirtualCamera* high = AddCamera("high", 20);
  high->GetNode().SetPosition(Vec3(2, 0, 0));
  Frames(1);
  EXPECT_EQ(brain->LiveCamera(), high);
  EXPECT_TRUE(high->IsLive());
  EXPECT_FALSE(low->IsLive());
  ExpectNear(mainCamera->Position(), Vec3(2, 0, 0));

  high->SetPriority(10);  // a tie: `high` was enabled last
  Frames(1);
  EXPECT_EQ(brain->LiveCamera(), high);
  low->GetNode().SetActive(false);
  low->GetNode().SetActive(true);  // now `low` is the most recently activated
  Frames(1);
  EXPECT_EQ(brain->LiveCamera(), low);
  ExpectNear(mainCamera->Position(), Vec3(1, 0, 0));

  low->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(brain->LiveCamera(), high);
  // Switching off the node takes a camera out of the running just as disabling the component did
  // for `low`, which leaves no candidate.
  high->GetNode().SetActive(false);
  mainCamera->SetPosition(Vec3(7, 7, 7));
  Frames(1);
  EXPECT_EQ(brain->LiveCamera(), nullptr);
  ExpectNear(mainCamera->Position(), Vec3(7, 7, 7));  // no live camera: the node is left alone
}

TEST_F(RigTest, TakeOverBlendsFromTheLastPoseOverTheBlendTime) {
  brain->SetBlendTime(0.4f);
  eng::VirtualCamera* first = AddCamera("first", 10);
  first->GetNode().SetPosition(Vec3(0, 0, 0));
  Frames(1);  // the first camera is cut to
  ExpectNear(mainCamera->Position(), Vec3(0, 0, 0));
  EXPECT_FALSE(brain->IsBlending());

  eng::VirtualCamera* second = AddCamera("second", 20);
  second->GetNode().SetPosition(Vec3(10, 0, 0));
  second->GetNode().SetEulerAngles(Vec3(0, 90, 0));
  Frames(10);  // half way: smoothstep(0.5) = 0.5
  EXPECT_TRUE(brain->IsBlending());
  ExpectNear(mainCamera->Position(), Vec3(5, 0, 0), 1e-3f);
  EXPECT_NEAR(eng::Angle(mainCamera->Rotation(), eng::Euler(0, 45, 0)), 0.0f, 0.05f);
  // These frames complete the 0.4 s, and the blend must end on the twentieth frame itself, with
  // the camera exactly at its new place.
  Frames(10);
  EXPECT_FALSE(brain->IsBlending());
  ExpectNear(mainCamera->Position(), Vec3(10, 0, 0));
}

}  // namespace
