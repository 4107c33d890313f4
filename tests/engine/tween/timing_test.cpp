/*
 * Checks how tweens follow time and when they stop: loops, time scale, killing by target, and the
 * loss of the node, object or world they depend on. The manager belongs to a world and advances
 * with that world's frames; a handle merely refers to a tween and may outlive it. Most tests stop
 * part way, since the value reached there shows which clock and which loop the tween was in. Tests
 * about lost targets run on past the planned end to show that no completion follows.
 */
#include <gtest/gtest.h>

#include <memory>

#include "tween_fixture.h"

namespace {

using eng::Node;
using eng::Vec3;
using tween_test::TweenTest;

TEST_F(TweenTest, LoopOfTwoRestartsFromTheStart) {
  int completed = 0;
  TweenValue(10.0f, 0.2f).SetLoops(2).OnComplete([&] { ++completed; });
  Frames(5);
  EXPECT_NEAR(value, 5.0f, 1e-3f);
  Frames(7);  // 0.24 s: 0.04 s into the second loop
  // 0.04 / 0.2 * 10 = 2. A loop that ran backwards would show 8, and one that added to the last
  // end would show 12.
  EXPECT_NEAR(value, 2.0f, 1e-3f);
  EXPECT_EQ(completed, 0);
  Frames(8);
  EXPECT_FLOAT_EQ(value, 10.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, EndlessLoopKeepsRestartingUntilKilled) {
  int completed = 0;
  eng::Tween t = TweenValue(10.0f, 0.1f).SetLoops(-1).OnComplete([&] { ++completed; });
  Frames(52);  // ten loops and 0.04 s
  EXPECT_TRUE(t.IsActive());
  // 52 frames are 1.04 s, so 0.04 s into the eleventh loop. The value moves by 100 per second, so
  // a time error of 0.0001 s already shows as 0.01; hence the wider tolerance.
  EXPECT_NEAR(value, 4.0f, 1e-2f);
  t.Kill();
  Frames(3);
  EXPECT_NEAR(value, 4.0f, 1e-2f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, GameTimeTweenWaitsWhileTimeScaleIsZeroAndUnscaledOneRuns) {
  float fade = 0.0f;
  // The returned handle is dropped at once, and the tween still runs because the manager keeps it.
  TweenValue(1.0f, 0.4f);
  tweens.To([&] { return fade; }, [&](float v) { fade = v; }, 1.0f, 0.4f).SetEase(eng::Ease::Linear).SetUnscaled();
  world.GetTime().SetTimeScale(0.0f);
  Frames(10);
  EXPECT_FLOAT_EQ(value, 0.0f);
  // Ten frames are 0.2 s of real time, half of the fade, while game time has not moved. The next
  // ten finish the fade and bring the game-time tween to its half.
  EXPECT_NEAR(fade, 0.5f, 1e-4f);
  world.GetTime().SetTimeScale(1.0f);
  Frames(10);
  EXPECT_NEAR(value, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(fade, 1.0f);
}

TEST_F(TweenTest, TimeScaleSpeedsUpGameTimeTweens) {
  TweenValue(1.0f, 0.4f);
  world.GetTime().SetTimeScale(2.0f);
  Frames(5);
  // Five frames at double speed make 0.2 s of game time, half of the duration.
  EXPECT_NEAR(value, 0.5f, 1e-4f);
}

// The parameter is the complete flag passed to Kill, so one test body covers both ways of
// stopping.
class KillByTarget : public TweenTest, public testing::WithParamInterface<bool> {};

TEST_P(KillByTarget, StopsEveryTweenOfTheTargetAndCompletesOnlyWhenAsked) {
  const bool complete = GetParam();
  Node* frag = world.CreateNode("frag");
  Node* other = world.CreateNode("other");
  int completed = 0;
  tweens.Move(frag, Vec3(10, 0, 0), 1.0f).SetEase(eng::Ease::Linear).OnComplete([&] { ++completed; });
  tweens.Scale(frag, Vec3(3), 1.0f).SetEase(eng::Ease::Linear).OnComplete([&] { ++completed; });
  tweens.Move(other, Vec3(10, 0, 0), 1.0f).SetEase(eng::Ease::Linear);
  Frames(10);
  EXPECT_TRUE(tweens.IsTweening(frag));

  EXPECT_EQ(tweens.Kill(frag, complete), 2);
  EXPECT_FALSE(tweens.IsTweening(frag));
  EXPECT_TRUE(tweens.IsTweening(other));
  // The completions run inside Kill, before another frame has passed.
  EXPECT_EQ(completed, complete ? 2 : 0);
  // Without completing, the node stays where 0.2 s of a 1 s move left it, at x = 2.
  const Vec3 expectedPos = complete ? Vec3(10, 0, 0) : Vec3(2, 0, 0);
  tween_test::ExpectNear(frag->Position(), expectedPos);
  Frames(10);
  tween_test::ExpectNear(frag->Position(), expectedPos);
  tween_test::ExpectNear(other->Position(), Vec3(4, 0, 0));
  EXPECT_EQ(completed, complete ? 2 : 0);
  EXPECT_EQ(tweens.Kill(frag, complete), 0);
}

// Bool supplies false and true.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutCompleting, KillByTarget, testing::Bool());

TEST_F(TweenTest, PropertyTweensAreKilledByTheirTargetKey) {
  int form = 0;  // stands for any object, here a form whose fade is stopped on close
  // A property tween has no node of its own, so it is found by the address given here, which may
  // be that of a plain int.
  TweenValue(1.0f, 1.0f).SetTarget(&form);
  EXPECT_TRUE(tweens.IsTweening(&form));
  EXPECT_EQ(tweens.Kill(&form), 1);
  EXPECT_EQ(tweens.Kill(nullptr), 0);
  Frames(5);
  EXPECT_FLOAT_EQ(value, 0.0f);
}

TEST_F(TweenTest, TweenOfADestroyedNodeDiesQuietly) {
  Node* frag = world.CreateNode("frag");
  int completed = 0, updates = 0;
  eng::Tween t =
      tweens.Jump(frag, Vec3(0, 0, 5), 2.0f, 1, 0.4f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completed; });
  Frames(5);
  EXPECT_EQ(updates, 5);
  world.Destroy(frag);  // the node works until the end of the next frame
  Frames(30);
  // Five updates and one more in the frame at whose end the node goes; the full 0.4 s would have
  // given 20.
  EXPECT_EQ(updates, 6);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  t.SetEase(eng::Ease::Linear).Kill(true);  // the handle stays harmless
}

TEST_F(TweenTest, TweenWhoseNodeIsGoneBeforeItBeginsNeverRuns) {
  Node* frag = world.CreateNode("frag");
  int completed = 0;
  tweens.Scale(frag, Vec3(2), 0.2f).SetDelay(0.1f).OnComplete([&] { ++completed; });
  // The node goes during the 0.1 s delay, before the tween has read its start scale.
  world.DestroyImmediate(frag);
  Frames(20);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// Having data and a virtual function, this base takes up room in front of eng::Component, so a
// Fader pointer and its component pointer normally differ in address. Linking and lookup must
// still agree on the object.
struct Listener {
  virtual ~Listener() = default;
  int subscriptions = 0;
};
// A form-like class whose engine object is not its first base.
struct Fader : Listener, eng::Component {
  float alpha = 1.0f;
};

TEST_F(TweenTest, PropertyTweenLinkedToAnObjectIsFoundByItAndDiesWithIt) {
  Node* form = world.CreateNode("form");
  Fader* fader = form->AddComponent<Fader>();
  int completed = 0;
  tweens.To([fader] { return fader->alpha; }, [fader](float v) { fader->alpha = v; }, 0.0f, 0.4f)
      .SetTarget(fader)
      .OnComplete([&] { ++completed; });
  EXPECT_TRUE(tweens.IsTweening(fader));
  Frames(5);
  world.Destroy(fader);  // the getter and setter would now touch freed memory
  Frames(30);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(TweenWorld, HandlesOutliveTheirWorld) {
  // Declared outside the block, so both handles are still there after the world and its manager
  // are destroyed at the closing brace.
  eng::Tween t;
  eng::Sequence s;
  {
    eng::World world;
    Node* n = world.CreateNode("n");
    auto& tweens = eng::TweenManager::Of(world);
    t = tweens.Move(n, Vec3(1), 1.0f);
    s = tweens.CreateSequence();
    s.AppendInterval(1.0f);
    world.RunFrames(3, 0.02f);
    EXPECT_TRUE(t.IsActive());
  }
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(s.IsActive());
  t.Kill(true);
  s.AppendInterval(1.0f).Kill();
}

TEST(TweenWorld, EachWorldHasItsOwnManagerForItsLifetime) {
  // Held by pointer so that this world can be destroyed and replaced while the other one goes on.
  auto world = std::make_unique<eng::World>();
  eng::World other;
  auto* first = &eng::TweenManager::Of(*world);
  EXPECT_EQ(first, &eng::TweenManager::Of(*world));
  EXPECT_NE(first, &eng::TweenManager::Of(other));
  float v = 0.0f, w = 0.0f;
  eng::TweenManager::Of(other).To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.1f);
  // Long enough to be still running when its world is destroyed, so a leftover would show in the
  // new world's count.
  first->To([&] { return w; }, [&](float x) { w = x; }, 1.0f, 10.0f);
  world->RunFrames(10, 0.02f);
  EXPECT_FLOAT_EQ(v, 0.0f);  // only its own world's frames move a tween
  world.reset();
  other.RunFrames(10, 0.02f);
  EXPECT_FLOAT_EQ(v, 1.0f);

  // A new world, perhaps at the dead one's address, starts with a manager of its own.
  world = std::make_unique<eng::World>();
  EXPECT_EQ(eng::TweenManager::Of(*world).ActiveCount(), 0u);
  world->RunFrames(2, 0.02f);
}

}  // namespace
