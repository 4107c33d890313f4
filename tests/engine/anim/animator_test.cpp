/*
 * Drives an Animator through a real world and checks the poses it writes on the nodes, its clip
 * and clip time, and its warnings. The fixture builds a Soldier with a child Gun; AddAnimator
 * fills the component while the soldier is inactive and then activates it, and Run advances the
 * world in fixed frames. Tests start clips with Play or SetTrigger, run for a span and compare
 * node transforms with values worked out by hand from the keys. Time adds up across Run calls
 * within a test, so the order of the steps matters.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

using eng::Animator;
using eng::AnimClip;
using eng::AnimKey;
using eng::AnimProperty;
using eng::AnimTrack;
using eng::Vec3;

// A power of two, so frame times add up exactly to the key times.
constexpr float kFrame = 1.0f / 16.0f;

AnimTrack Track(std::string path, AnimProperty property, std::vector<AnimKey> keys) {
  return AnimTrack{std::move(path), property, std::move(keys)};
}

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    soldier = world.CreateNode("Soldier");
    gun = world.CreateNode("Gun", soldier);
  }

  // Fills the animator while its node is inactive, so that activation finds the clips and the idle
  // clip already in place; a test can expect the idle clip to be current as soon as this returns.
  Animator* AddAnimator(std::vector<AnimClip> clips, std::string idle = {},
                        std::vector<eng::AnimTrigger> triggers = {}) {
    soldier->SetActive(false);
    Animator* a = soldier->AddComponent<Animator>();
    a->clips = std::move(clips);
    a->idleClip = std::move(idle);
    a->triggers = std::move(triggers);
    soldier->SetActive(true);
    return a;
  }
  // Adding 0.5 before the cast rounds to the nearest whole frame, so a quotient a hair below a
  // whole number doesn't lose one. Run(0.1875f) gives 3 frames of 0.0625 s.
  void Run(float seconds) { world.RunFrames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }

  // The gun sways up and down in 1 s; firing kicks it back 0.5 and returns in 0.25 s.
  static AnimClip Idle() {
    return {
        "Idle", true, {Track("Gun", AnimProperty::LocalPosition, {{0, Vec3(0)}, {0.5f, Vec3(0, 1, 0)}, {1, Vec3(0)}})}};
  }
  static AnimClip Fire() {
    return {"Fire",
            false,
            {Track("Gun", AnimProperty::LocalPosition, {{0, Vec3(0)}, {0.125f, Vec3(0, 0, -0.5f)}, {0.25f, Vec3(0)}})}};
  }

  eng::World world;
  eng::Node* soldier = nullptr;
  eng::Node* gun = nullptr;
};

TEST_F(AnimatorTest, SamplesPositionRotationAndScaleBetweenAndBeyondTheirKeys) {
  // The rotation and scale tracks end at 1 s and the position track at 0.75 s, so the clip
  // outlasts its position keys and their last value has to hold. The path "." addresses the
  // animator's own node.
  const AnimClip move{"Move",
                      false,
                      {Track("Gun", AnimProperty::LocalPosition, {{0.25f, Vec3(0)}, {0.75f, Vec3(4, 0, 0)}}),
                       Track("Gun", AnimProperty::LocalRotation, {{0, Vec3(0)}, {1, Vec3(0, 90, 0)}}),
                       Track(".", AnimProperty::LocalScale, {{0, Vec3(1)}, {1, Vec3(3)}})}};
  Animator* a = AddAnimator({move});
  a->Play("Move");
  struct Case {
    float at;
    float x;      // gun position
    float yaw;    // gun rotation, degrees
    float scale;  // the soldier's own scale
  };
  // At 0.5 s the position is (0.5 - 0.25) / 0.5 = half of the way to 4, so x is 2; the yaw is half
  // of 90 and the scale is 1 + 0.5 * 2 = 2.
  const Case cases[] = {
      {0.125f, 0.0f, 11.25f, 1.25f},  // before the position track's first key: its first value
      {0.5f, 2.0f, 45.0f, 2.0f},
      {0.75f, 4.0f, 67.5f, 2.5f},
      {0.875f, 4.0f, 78.75f, 2.75f},  // after its last key: its last value
  };
  float now = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    // Runs just the time since the previous case, so the cases must stay in ascending order.
    Run(c.at - now);
    now = c.at;
    EXPECT_NEAR(gun->LocalPosition().x, c.x, 1e-4f);
    // Compares the angle between the two rotations, which holds however their components are
    // stored.
    EXPECT_NEAR(eng::Angle(gun->LocalRotation(), eng::Euler(0, c.yaw, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(soldier->LocalScale().y, c.scale, 1e-4f);
  }
  // Once played through, without an idle clip the nodes keep the last pose.
  Run(0.25f);
  // 0.875 + 0.25 = 1.125 s is past the 1 s length, so the clip has ended and no clip is current.
  EXPECT_EQ(a->CurrentClip(), "");
  EXPECT_NEAR(gun->LocalPosition().x, 4.0f, 1e-4f);
  EXPECT_NEAR(soldier->LocalScale().y, 3.0f, 1e-4f);
}

TEST_F(AnimatorTest, ATriggerPlaysItsClipOnceThenTheIdleClipGoesOn) {
  Animator* a = AddAnimator({Idle(), Fire()}, "Idle", {{"Fire", "Fire"}});
  EXPECT_EQ(a->CurrentClip(), "Idle");
  Run(1.25f);  // the idle clip loops
  EXPECT_EQ(a->CurrentClip(), "Idle");
  // 1.25 s wraps round the 1 s clip to 0.25 s, halfway to the key at 0.5 s, hence y = 0.5.
  EXPECT_NEAR(a->ClipTime(), 0.25f, 1e-4f);
  EXPECT_NEAR(gun->LocalPosition().y, 0.5f, 1e-4f);

  a->SetTrigger("Fire");
  EXPECT_EQ(a->CurrentClip(), "Fire");
  Run(0.125f);
  EXPECT_NEAR(gun->LocalPosition().z, -0.5f, 1e-4f);
  // Fired again mid-clip: the clip starts over.
  a->SetTrigger("Fire");
  // Checked before another frame runs, so the restart has to happen inside SetTrigger.
  EXPECT_NEAR(a->ClipTime(), 0.0f, 1e-6f);
  Run(0.125f);
  // Without the restart this would be 0.25 s into the clip, its end, and the idle clip would be
  // back.
  EXPECT_EQ(a->CurrentClip(), "Fire");
  EXPECT_NEAR(gun->LocalPosition().z, -0.5f, 1e-4f);

  // 0.25 s after the last trigger the clip is over; the time beyond it is idle time.
  Run(0.1875f);
  // 0.125 + 0.1875 = 0.3125 s since the last trigger, less the clip's 0.25 s, leaves 0.0625 s of
  // idle time. That is an eighth of the way to the key at 0.5 s, so y is 0.125.
  EXPECT_EQ(a->CurrentClip(), "Idle");
  EXPECT_NEAR(a->ClipTime(), 0.0625f, 1e-4f);
  EXPECT_NEAR(gun->LocalPosition().y, 0.125f, 1e-4f);
  EXPECT_NEAR(gun->LocalPosition().z, 0.0f, 1e-4f);
}

TEST_F(AnimatorTest, UnknownTriggersAndClipsAreLoggedAndChangeNothing) {
  // "Reload" names a clip that isn't in the list. Filling the fields directly gets past the prefab
  // loader, which refuses such a trigger, and leaves the case to SetTrigger.
  Animator* a = AddAnimator({Idle(), Fire()}, "Idle", {{"Fire", "Fire"}, {"Reload", "Reload"}});
  Run(0.25f);
  struct Case {
    const char* what;
    void (*call)(Animator&);
    const char* logged;
  };
  const Case cases[] = {
      {"unknown trigger", [](Animator& x) { x.SetTrigger("Jump"); }, "no trigger 'Jump'"},
      {"trigger of a missing clip", [](Animator& x) { x.SetTrigger("Reload"); }, "clip 'Reload'"},
      {"unknown clip", [](Animator& x) { x.Play("Dance"); }, "no clip 'Dance'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::LogCapture log;
    // No frame runs between the calls, so the clip time must still be exactly where Run left it.
    c.call(*a);
    EXPECT_TRUE(log.Contains(c.logged, eng::LogLevel::Warning));
    EXPECT_EQ(a->CurrentClip(), "Idle");
    EXPECT_NEAR(a->ClipTime(), 0.25f, 1e-4f);
  }
}

TEST_F(AnimatorTest, WaitsWhileTheGameIsPausedAndStartsIdleAgainWhenEnabledAgain) {
  Animator* a = AddAnimator({Idle(), Fire()}, "Idle", {{"Fire", "Fire"}});
  a->SetTrigger("Fire");
  Run(0.125f);
  world.GetTime().SetTimeScale(0.0f);
  // The 16 frames still run; with a time scale of 0 they must add nothing to the clip time.
  Run(1.0f);
  EXPECT_EQ(a->CurrentClip(), "Fire");
  EXPECT_NEAR(a->ClipTime(), 0.125f, 1e-4f);
  world.GetTime().SetTimeScale(1.0f);

  // A pooled object shown again starts from its idle pose.
  soldier->SetActive(false);
  soldier->SetActive(true);
  EXPECT_EQ(a->CurrentClip(), "Idle");
  EXPECT_NEAR(a->ClipTime(), 0.0f, 1e-6f);
  // The gun stood at z = -0.5 before. No frame has run since, so enabling must itself apply the
  // idle clip's first pose.
  EXPECT_NEAR(gun->LocalPosition().z, 0.0f, 1e-6f);
}

TEST_F(AnimatorTest, ATrackWithoutItsNodeIsSkippedAndTheRestPlays) {
  AnimClip clip = Fire();
  // Put in front of the good track, so that giving up at the first missing node would leave the
  // gun unmoved and fail the test.
  clip.tracks.insert(clip.tracks.begin(), Track("Nope", AnimProperty::LocalScale, {{0, Vec3(2)}}));
  // Starts before the animator is added, so the warning is caught whether it comes on activation
  // or on Play.
  eng::LogCapture log;
  Animator* a = AddAnimator({clip});
  a->Play("Fire");
  EXPECT_TRUE(log.Contains("no node 'Nope'", eng::LogLevel::Warning));
  Run(0.125f);
  EXPECT_NEAR(gun->LocalPosition().z, -0.5f, 1e-4f);
}

}  // namespace
