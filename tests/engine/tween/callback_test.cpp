/*
 * Exercises callbacks that change the tween manager while it is updating: they start tweens, kill
 * themselves or their neighbours, and replace the function being run. Each test counts callback
 * runs and then checks what the animated value or node was left with. The lambdas capture locals
 * by reference, so these must live until the last frame has run.
 */
#include <gtest/gtest.h>

#include "tween_fixture.h"

namespace {

using eng::Node;
using eng::Vec3;
using tween_test::ExpectNear;
using tween_test::TweenTest;

TEST_F(TweenTest, CompletionMayStartTheNextTweenWhichBeginsNextFrame) {
  Node* n = world.CreateNode("n");
  int secondDone = 0;
  tweens.Move(n, Vec3(1, 0, 0), 0.1f).OnComplete([&] {
    tweens.Move(n, Vec3(1, 1, 0), 0.0f).OnComplete([&] { ++secondDone; });
  });
  Frames(5);
  // The fifth frame reaches 0.1 s and runs the completion. The new tween is already counted as
  // active, but even with zero duration it waits for the sixth frame.
  ExpectNear(n->Position(), Vec3(1, 0, 0));
  EXPECT_EQ(secondDone, 0);
  EXPECT_EQ(tweens.ActiveCount(), 1u);
  Frames(1);
  ExpectNear(n->Position(), Vec3(1, 1, 0));
  EXPECT_EQ(secondDone, 1);
}

TEST_F(TweenTest, TweenMayKillItselfFromItsOwnUpdate) {
  int updates = 0, completed = 0;
  // Declared before the tween is built so that the callback can capture it; it is assigned by the
  // time a frame runs.
  eng::Tween self;
  self = TweenValue(1.0f, 0.2f)
             .OnUpdate([&] {
               if (++updates == 3) self.Kill();
             })
             .OnComplete([&] { ++completed; });
  Frames(20);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(completed, 0);
  // The value is written before OnUpdate runs, so the third frame leaves 0.06 / 0.2 = 0.3.
  EXPECT_NEAR(value, 0.3f, 1e-4f);
}

TEST_F(TweenTest, CompletingTheTargetFromInsideItsOwnCompletionRunsItOnce) {
  Node* n = world.CreateNode("n");
  int completed = 0;
  tweens.Scale(n, Vec3(2), 0.1f).OnComplete([&] {
    ++completed;
    // Asks for completion of a tween that is already completing, which must not run this callback
    // again.
    tweens.Kill(n, true);
  });
  Frames(10);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, CallbackMayKillATweenThatHasNotRunThisFrame) {
  Node* n = world.CreateNode("n");
  tweens.Move(n, Vec3(0, 0, 0), 0.02f).OnComplete([&] { tweens.Kill(n); });
  eng::Tween later = tweens.Scale(n, Vec3(5), 1.0f);  // updated after the first in the same frame
  Frames(1);
  EXPECT_FALSE(later.IsActive());
  EXPECT_EQ(n->LocalScale(), Vec3(1));
}

TEST_F(TweenTest, CallbackMayReplaceItsOwnCallbackAndKillItsSequence) {
  int replaced = 0, after = 0;
  eng::Tween t;
  t = TweenValue(1.0f, 0.1f).OnUpdate([&] { t.OnUpdate([&] { ++replaced; }); });
  eng::Sequence s = tweens.CreateSequence();
  s.AppendCallback([&] { s.Kill(); }).AppendCallback([&] { ++after; }).AppendInterval(0.1f);
  Frames(3);
  // The first frame runs the original callback, which swaps itself out; frames two and three run
  // the replacement.
  EXPECT_EQ(replaced, 2);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, EndedHandleIsInert) {
  int completed = 0;
  eng::Tween t = TweenValue(1.0f, 0.02f).OnComplete([&] { ++completed; });
  Frames(1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FLOAT_EQ(t.Duration(), 0.0f);
  // If the dead handle accepted this callback and Kill(true) ran it, the count would be 11.
  t.SetLoops(3).SetDelay(1.0f).OnComplete([&] { completed += 10; }).Kill(true);
  Frames(5);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(eng::Tween().IsActive());
}

}  // namespace
