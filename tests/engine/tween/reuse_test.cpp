// Ended tweens' states are reused: a handle kept from an ended tween must never reach the tween that
// took its state over, and callbacks of any size keep working.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "tween_fixture.h"

namespace {

using eng::Node;
using eng::Vec3;
using tween_test::ExpectNear;
using tween_test::TweenTest;

TEST_F(TweenTest, HandleOfAnEndedTweenLeavesTheTweenReusingItsStateAlone) {
  Node* n = world.CreateNode("n");
  enum class End { Completed, Killed };
  for (End end : {End::Completed, End::Killed}) {
    SCOPED_TRACE(end == End::Completed ? "completed" : "killed");
    eng::Tween old = tweens.Move(n, Vec3(1, 0, 0), 0.04f);
    if (end == End::Killed) old.Kill();
    Frames(3);
    ASSERT_FALSE(old.IsActive());

    int done = 0;
    eng::Tween next = tweens.Move(n, Vec3(0, 2, 0), 0.1f).OnComplete([&] { ++done; });
    // Every call through the old handle must miss the new tween.
    old.SetLoops(-1).SetDelay(5.0f).OnComplete([&] { done += 100; });
    old.Kill();
    old.Kill(true);
    EXPECT_FALSE(old.IsActive());
    EXPECT_EQ(old.Duration(), 0.0f);
    EXPECT_TRUE(next.IsActive());
    Frames(6);
    ExpectNear(n->Position(), Vec3(0, 2, 0));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(next.IsActive());
  }
}

TEST_F(TweenTest, TweenOfAnEndedSequenceCannotJoinAnotherThroughItsOldHandle) {
  Node* n = world.CreateNode("n");
  eng::Tween inner = tweens.Move(n, Vec3(1, 0, 0), 0.04f);
  tweens.CreateSequence().Append(inner);
  Frames(4);
  EXPECT_FALSE(inner.IsActive());

  // The sequence and its tween are back in the pool; new ones take their states.
  eng::Tween fresh = tweens.Move(n, Vec3(0, 0, 3), 0.04f);
  eng::Sequence other = tweens.CreateSequence();
  other.Append(inner);
  EXPECT_EQ(other.Duration(), 0.0f);
  Frames(4);
  ExpectNear(n->Position(), Vec3(0, 0, 3));
  EXPECT_FALSE(fresh.IsActive());
}

TEST_F(TweenTest, CallbackCapturesOfEverySizeRunAndAreReleasedWhenTheTweenEnds) {
  auto small = std::make_shared<int>(0);
  auto large = std::make_shared<int>(0);
  std::array<double, 16> padding{};  // far past the inline buffer
  padding[15] = 1.0;
  TweenValue(1.0f, 0.04f).OnComplete([small] { ++*small; });
  TweenValue(1.0f, 0.04f).OnComplete([large, padding] { *large += static_cast<int>(padding[15]); });
  TweenValue(1.0f, 0.04f).OnComplete(std::function<void()>{});  // empty: nothing to call
  Frames(4);
  EXPECT_EQ(*small, 1);
  EXPECT_EQ(*large, 1);
  // The pooled states dropped their callbacks with them.
  EXPECT_EQ(small.use_count(), 1);
  EXPECT_EQ(large.use_count(), 1);
}

}  // namespace
