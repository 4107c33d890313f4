// A world on a virtual clock of 0.02 s frames with a main camera node carrying a brain.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/rig/camera_brain.h"
#include "engine/rig/virtual_camera.h"

namespace rig_test {

inline constexpr float kFrame = 0.02f;

class RigTest : public ::testing::Test {
 protected:
  void Frames(int n) { world.RunFrames(n, kFrame); }
  eng::VirtualCamera* AddCamera(const char* name, int priority) {
    auto* cam = world.CreateNode(name)->AddComponent<eng::VirtualCamera>();
    cam->SetPriority(priority);
    return cam;
  }

  eng::World world;
  eng::Node* mainCamera = world.CreateNode("Main Camera");
  eng::CameraBrain* brain = mainCamera->AddComponent<eng::CameraBrain>();
};

inline void ExpectNear(const eng::Vec3& actual, const eng::Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace rig_test
