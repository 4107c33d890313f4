/*
 * Checks sequences, which place tweens, pauses and callbacks on one timeline that the manager
 * plays like a single tween. Items are added before the first frame; after that the sequence
 * drives them, and ease, loops and completion apply to the timeline as a whole. Tests run to
 * chosen moments and check both what has happened and what has not happened yet.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tween_fixture.h"

namespace {

using eng::Ease;
using eng::Node;
using eng::Vec3;
using tween_test::ExpectNear;
using tween_test::TweenTest;

TEST_F(TweenTest, SequencePlacesAppendJoinIntervalAndCallback) {
  Node* n = world.CreateNode("n");
  // Negative marks a callback that has not run, which the check before the last five frames relies
  // on.
  float callbackAt = -1.0f, completeAt = -1.0f;
  eng::Sequence s = tweens.CreateSequence();
  s.Append(tweens.Move(n, Vec3(1, 0, 0), 0.2f).SetEase(Ease::Linear))
      .Join(tweens.Scale(n, Vec3(2), 0.1f).SetEase(Ease::Linear))
      .AppendInterval(0.1f)
      .AppendCallback([&] { callbackAt = world.GetTime().GameTime(); })
      .Append(TweenValue(1.0f, 0.2f))
      .OnComplete([&] { completeAt = world.GetTime().GameTime(); });
  // 0.2 + 0.1 + 0.2: the joined scale starts together with the move and is shorter, so it adds
  // nothing.
  EXPECT_NEAR(s.Duration(), 0.5f, 1e-6f);

  Frames(5);  // 0.1 s: the joined scale is done, the move half way
  ExpectNear(n->Position(), Vec3(0.5f, 0, 0));
  ExpectNear(n->LocalScale(), Vec3(2));
  Frames(10);  // 0.3 s: the interval is over
  ExpectNear(n->Position(), Vec3(1, 0, 0));
  EXPECT_NEAR(callbackAt, 0.3f, 1e-4f);
  // At 0.3 s the callback has fired and the value tween is just beginning, so the value is still
  // at its start.
  EXPECT_FLOAT_EQ(value, 0.0f);
  Frames(5);
  EXPECT_NEAR(value, 0.5f, 1e-4f);
  EXPECT_LT(completeAt, 0.0f);
  Frames(5);
  EXPECT_FLOAT_EQ(value, 1.0f);
  EXPECT_NEAR(completeAt, 0.5f, 1e-4f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, LaterTweenOfASequenceStartsWhereTheEarlierOneLeftTheNode) {
  // Scatter, wait, fly: the second move's start is read when the sequence reaches it.
  Node* coin = world.CreateNode("coin");
  eng::Sequence s = tweens.CreateSequence();
  s.Append(tweens.Move(coin, Vec3(2, 0, 0), 0.1f))
      .AppendInterval(0.1f)
      .Append(tweens.Move(coin, Vec3(2, 4, 0), 0.2f).SetEase(Ease::Linear));
  Frames(10);
  ExpectNear(coin->Position(), Vec3(2, 0, 0));
  Frames(5);
  // Half way from (2, 0, 0) to (2, 4, 0). Had the second move read its start at creation, x would
  // be 1 here.
  ExpectNear(coin->Position(), Vec3(2, 2, 0));
  Frames(5);
  ExpectNear(coin->Position(), Vec3(2, 4, 0));
}

TEST_F(TweenTest, SequenceEaseBendsTheWholeTimeline) {
  Node* emoji = world.CreateNode("emoji");
  eng::Sequence s = tweens.CreateSequence();
  s.Append(tweens.Move(emoji, Vec3(0, 1, 0), 0.4f).SetEase(Ease::Linear))
      .Join(tweens.Scale(emoji, Vec3(3), 0.4f).SetEase(Ease::Linear))
      .AppendInterval(0.2f)
      .SetEase(Ease::OutCubic);
  Frames(3);  // a tenth of the 0.6 s timeline
  // The ease bends the timeline's time, and the items then read their own progress from it:
  // OutCubic at 0.1 is 0.271, so the timeline stands at 0.1626 s, and over the 0.4 s items that is
  // 0.4065.
  const float eased = 0.6f * eng::EaseValue(Ease::OutCubic, 0.1f) / 0.4f;
  ExpectNear(emoji->Position(), Vec3(0, eased, 0));
  ExpectNear(emoji->LocalScale(), Vec3(1 + 2 * eased));
}

TEST_F(TweenTest, LoopingSequenceReplaysFromTheStartValues) {
  // A blink: black to white, back to black, twice.
  eng::Color c = eng::Color::Black();
  int updates = 0, completed = 0;
  auto get = [&] { return c; };
  auto set = [&](eng::Color v) { c = v; };
  eng::Sequence s = tweens.CreateSequence();
  s.Append(tweens.To(get, set, eng::Color::White(), 0.1f).SetEase(Ease::Linear))
      .Append(tweens.To(get, set, eng::Color::Black(), 0.1f).SetEase(Ease::Linear))
      .SetLoops(2)
      .OnUpdate([&] { ++updates; })
      .OnComplete([&] { ++completed; });

  // Each frame changes the colour by 0.02 / 0.1 = 0.2. White falls on frames 5 and 15 and black on
  // 10 and 20, with no frame lost or repeated where the loops meet.
  const float expected[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 0.8f, 0.6f, 0.4f, 0.2f, 0.0f,
                            0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 0.8f, 0.6f, 0.4f, 0.2f, 0.0f};
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    EXPECT_NEAR(c.r, expected[i], 1e-3f) << "frame " << i + 1;
  }
  EXPECT_EQ(completed, 1);
  // The sequence's own update runs once per frame, the last frame and the one that closes the
  // first loop included.
  EXPECT_EQ(updates, 20);
  EXPECT_EQ(c, eng::Color::Black());
}

TEST_F(TweenTest, SequenceCallbacksFireOncePerLoopAndInOrderWithinOneLongFrame) {
  std::vector<std::string> order;
  eng::Sequence s = tweens.CreateSequence();
  // One loop lasts 0.2 s, so a single 1 s step passes over both. Every item must still run, in the
  // order added where times are equal: "tween" and "c" both fall at the end of a loop. Completion
  // comes once, after the last loop.
  s.AppendCallback([&] { order.push_back("a"); })
      .AppendInterval(0.1f)
      .AppendCallback([&] { order.push_back("b"); })
      .Append(TweenValue(1.0f, 0.1f).OnComplete([&] { order.push_back("tween"); }))
      .AppendCallback([&] { order.push_back("c"); })
      .SetLoops(2)
      .SetUnscaled()
      .OnComplete([&] { order.push_back("done"); });
  world.Step(1.0f);  // a stall: real time is not clamped
  const std::vector<std::string> expected = {"a", "b", "tween", "c", "a", "b", "tween", "c", "done"};
  EXPECT_EQ(order, expected);
  EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, SequenceWithADestroyedNodeDiesWithoutItsLaterCallbacks) {
  Node* n = world.CreateNode("n");
  int later = 0, completed = 0;
  eng::Sequence s = tweens.CreateSequence();
  s.Append(tweens.Move(n, Vec3(1), 0.2f)).AppendCallback([&] { ++later; }).OnComplete([&] { ++completed; });
  // 0.06 s is inside the 0.2 s move, so the node goes before the callback is reached. The 20
  // frames that follow would be enough to reach it if the sequence lived on.
  Frames(3);
  world.Destroy(n);
  Frames(20);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceRefusesItemsOnceItPlaysAndTweensThatArePlayingOrTaken) {
  eng::LogCapture log;
  Node* n = world.CreateNode("n");
  eng::Tween running = tweens.Scale(n, Vec3(2), 1.0f);
  // One frame is enough to make the tween count as playing, and a playing tween can no longer be
  // appended.
  Frames(1);
  eng::Sequence s = tweens.CreateSequence();
  s.Append(running);
  EXPECT_TRUE(log.Contains("already playing or belongs to a sequence", eng::LogLevel::Warning));
  EXPECT_NEAR(s.Duration(), 0.0f, 1e-6f);

  eng::Tween taken = tweens.Move(n, Vec3(1), 0.2f);
  s.Append(taken);
  eng::Sequence other = tweens.CreateSequence();
  // The first sequence took this tween although it had not started yet, so the second one is
  // refused and stays empty.
  other.Append(taken);
  EXPECT_NEAR(other.Duration(), 0.0f, 1e-6f);

  Frames(1);
  s.AppendInterval(1.0f);
  EXPECT_TRUE(log.Contains("only be added before the sequence starts", eng::LogLevel::Warning));
  // Still just the 0.2 s move; an accepted interval would have made it 1.2 s.
  EXPECT_NEAR(s.Duration(), 0.2f, 1e-6f);
}

TEST_F(TweenTest, KilledTweenInsideASequenceIsSkippedAndTheSequenceGoesOn) {
  Node* n = world.CreateNode("n");
  int completed = 0;
  eng::Tween scale = tweens.Scale(n, Vec3(3), 0.2f).SetEase(Ease::Linear);
  eng::Sequence s = tweens.CreateSequence();
  s.Append(scale).Append(TweenValue(1.0f, 0.1f)).OnComplete([&] { ++completed; });
  Frames(5);
  scale.Kill(true);  // the sequence owns its timing: this only stops it
  Frames(10);
  // Killed at 0.1 s, half way from 1 to 3. Asking for completion does not jump to 3 here, unlike
  // for a tween that runs on its own.
  ExpectNear(n->LocalScale(), Vec3(2));
  EXPECT_FLOAT_EQ(value, 1.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillingASequenceWithCompleteFinishesEveryItem) {
  Node* n = world.CreateNode("n");
  int callbacks = 0;
  eng::Sequence s = tweens.CreateSequence();
  s.Append(tweens.Move(n, Vec3(1, 0, 0), 0.2f))
      .AppendCallback([&] { ++callbacks; })
      .Append(tweens.Scale(n, Vec3(3), 0.2f))
      .SetTarget(n);
  Frames(2);
  // Returns 1 for the sequence itself; its move and scale animate the same node but are not
  // counted apart. At 0.04 s the callback and the scale have not been reached, so completing must
  // run the one and apply the end of the other.
  EXPECT_EQ(tweens.Kill(n, true), 1);
  ExpectNear(n->Position(), Vec3(1, 0, 0));
  ExpectNear(n->LocalScale(), Vec3(3));
  EXPECT_EQ(callbacks, 1);
}

}  // namespace
