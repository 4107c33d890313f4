/*
 * Steps a world in fixed frames and measures how far impulses push the camera brain off its
 * virtual camera. ShakeTrace builds a fresh world per call and returns one distance per frame, so
 * runs can be compared by strength and seed. The last test skips the trace and reads the rig
 * system's impulse count and the brain's offset instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/rig/impulse_source.h"
#include "engine/rig/rig_system.h"
#include "rig_fixture.h"

namespace {

using eng::Vec3;
using rig_test::kFrame;

// The brain's distance from its still camera, frame by frame, after one impulse of `strength`.
std::vector<float> ShakeTrace(float strength, unsigned seed = 7, int frames = 30) {
  eng::World world;
  world.CreateNode("Main Camera")->AddComponent<eng::CameraBrain>();
  eng::Node* camNode = world.CreateNode("follower");
  camNode->SetPosition(Vec3(0, 10, -10));
  camNode->AddComponent<eng::VirtualCamera>();
  auto* source = camNode->AddComponent<eng::ImpulseSource>();
  source->SetSeed(seed);
  // Lets the brain settle on the follower first, so that the distances recorded later come from
  // the shake.
  world.Step(kFrame);
  source->GenerateImpulse(strength);
  std::vector<float> trace;
  for (int i = 0; i < frames; ++i) {
    world.Step(kFrame);
    trace.push_back(glm::length(world.FindNode("Main Camera")->Position() - camNode->Position()));
  }
  return trace;
}

// Dereferences the result of max_element, so v must not be empty.
float Max(const std::vector<float>& v) { return *std::max_element(v.begin(), v.end()); }

TEST(Impulse, StrongerImpulseShakesMore) {
  const float hit = Max(ShakeTrace(1.0f));
  const float destroyed = Max(ShakeTrace(10.0f));
  EXPECT_GT(hit, 0.0f);
  EXPECT_GT(destroyed, 5.0f * hit);
  EXPECT_LT(destroyed, 1.5f);  // the default size: a heavy hit moves the camera about a metre
}

TEST(Impulse, ShakeDiesOutAndRepeatsForTheSameSeed) {
  const std::vector<float> trace = ShakeTrace(10.0f);
  EXPECT_EQ(trace, ShakeTrace(10.0f));
  EXPECT_NE(trace, ShakeTrace(10.0f, 8));
  // The default shake lasts 0.4 s: 20 frames.
  for (size_t i = 20; i < trace.size(); ++i) EXPECT_EQ(trace[i], 0.0f) << "frame " << i;
  // Entries 10 to 19 are the frames from 0.22 s to 0.40 s, so the shake must still move the camera
  // in its second half.
  EXPECT_GT(Max(std::vector<float>(trace.begin() + 10, trace.begin() + 20)), 0.0f);
}

TEST(Impulse, ImpulsesAddUpAndExpire) {
  eng::World world;
  auto* brain = world.CreateNode("Main Camera")->AddComponent<eng::CameraBrain>();
  eng::Node* camNode = world.CreateNode("follower");
  camNode->AddComponent<eng::VirtualCamera>();
  auto* source = camNode->AddComponent<eng::ImpulseSource>();
  // The directions are perpendicular, so the two impulses cannot cancel out. Both count at once,
  // before a frame has run.
  source->GenerateImpulse(Vec3(0, 0, 1));
  source->GenerateImpulse(Vec3(1, 0, 0));
  eng::RigSystem& rig = eng::RigSystem::Of(world);
  EXPECT_EQ(rig.ImpulseCount(), 2u);
  world.Step(kFrame);
  EXPECT_NE(brain->ShakeOffset(), Vec3(0));
  // With the step above this makes 26 frames, or 0.52 s, longer than the 0.4 s shake.
  world.RunFrames(25, kFrame);
  EXPECT_EQ(rig.ImpulseCount(), 0u);
  EXPECT_EQ(brain->ShakeOffset(), Vec3(0));
}

}  // namespace
