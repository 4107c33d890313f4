/*
 * Checks how an aim solver turns a weapon node, mounted on a yawed vehicle, towards a target node.
 * The fixture builds the nodes and the solver; a test then places the target, sets the solver up
 * and runs frames, since the weapon turns only as the world advances. Results are read from the
 * weapon's forward direction or rotation. Tests that expect an exact pose after one frame first
 * set the smoothing to zero.
 */
#include "engine/rig/aim_solver.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace {

using eng::Node;
using eng::Vec3;

class AimTest : public ::testing::Test {
 protected:
  AimTest() {
    vehicle->SetEulerAngles(Vec3(0, 30, 0));
    weapon->SetLocalPosition(Vec3(0, 1, 0));
  }
  void Frames(int n) { world.RunFrames(n, 0.02f); }
  // Degrees between the weapon's forward and the way to the target.
  float AimError() const { return eng::Angle(weapon->Forward(), target->Position() - weapon->Position()); }
  static float Pitch(const Vec3& f) { return glm::degrees(std::atan2(f.y, std::sqrt(f.x * f.x + f.z * f.z))); }

  // Members are built in this order and need it: the world makes the nodes, and the weapon must
  // exist before the solver is added to it.
  eng::World world;
  Node* vehicle = world.CreateNode("vehicle");
  Node* weapon = vehicle->CreateChild("weapon");
  eng::AimSolver* aim = weapon->AddComponent<eng::AimSolver>();
  Node* target = world.CreateNode("target");
};

TEST_F(AimTest, ConvergesOnItsTargetWithSmoothing) {
  target->SetPosition(Vec3(-10, 3, 5));
  aim->SetTarget(target);
  const float before = AimError();
  Frames(1);
  EXPECT_LT(AimError(), before);
  EXPECT_GT(AimError(), 1.0f);  // smoothed, not snapped
  Frames(30);
  EXPECT_LT(AimError(), 0.5f);

  target->SetPosition(Vec3(8, 1, -8));  // it keeps tracking
  Frames(40);
  EXPECT_LT(AimError(), 0.5f);
}

TEST_F(AimTest, PitchIsLimitedOrOff) {
  // From the weapon at height 1 the target is 20 up and 2 across, a pitch of about 84 degrees, so
  // the upper limit of 25 decides.
  target->SetPosition(Vec3(2, 21, 0));  // steeply above
  aim->SetSmoothing(0.0f);
  aim->SetTarget(target);
  aim->SetPitchLimits(-10.0f, 25.0f);
  Frames(1);
  EXPECT_NEAR(Pitch(weapon->Forward()), 25.0f, 0.01f);
  const Vec3 f = weapon->Forward();
  EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 90.0f, 0.01f);  // the yaw still faces it

  aim->SetPitchEnabled(false);
  Frames(1);
  EXPECT_NEAR(Pitch(weapon->Forward()), 0.0f, 0.01f);
}

TEST_F(AimTest, WeightBlendsBetweenRestAndAim) {
  // Rest is the vehicle's yaw of 30 and the target lies at yaw 120, level with the weapon. Half
  // weight therefore gives 75.
  target->SetPosition(vehicle->Position() + eng::Euler(0, 120, 0) * Vec3(0, 1, 10));  // 90 degrees off rest
  aim->SetSmoothing(0.0f);
  aim->SetPitchEnabled(false);
  aim->SetWeight(0.5f);
  aim->SetTarget(target);
  Frames(1);
  EXPECT_NEAR(eng::Angle(weapon->Rotation(), eng::Euler(0, 75, 0)), 0.0f, 0.05f);
  aim->SetWeight(0.0f);
  Frames(1);
  EXPECT_NEAR(eng::Angle(weapon->Rotation(), vehicle->Rotation()), 0.0f, 0.05f);
}

TEST_F(AimTest, LeavesTheNodeAloneWithoutATarget) {
  weapon->SetLocalEulerAngles(Vec3(0, 40, 0));
  Frames(20);
  EXPECT_NEAR(eng::Angle(weapon->LocalRotation(), eng::Euler(0, 40, 0)), 0.0f, 1e-3f);

  target->SetPosition(Vec3(0, 1, -10));
  aim->SetTarget(target);
  Frames(5);
  const eng::Quat aimed = weapon->Rotation();
  aim->ClearTarget();
  EXPECT_EQ(aim->Target(), nullptr);
  Frames(20);
  EXPECT_EQ(weapon->Rotation(), aimed);

  aim->SetTarget(target);
  world.Destroy(target);  // a target that dies reads as none
  Frames(1);
  // The pose is taken one frame after the target is destroyed, so whatever that frame does to the
  // weapon is allowed and only later movement fails.
  const eng::Quat last = weapon->Rotation();
  Frames(20);
  EXPECT_EQ(weapon->Rotation(), last);
}

}  // namespace
