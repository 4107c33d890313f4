/*
 * Checks tweens that animate a node's position, rotation or scale, and property tweens that work
 * through a getter and a setter. Tests create a tween, run a counted number of 0.02 s frames and
 * compare the result with a value worked out by hand. Most use a linear ease, so that elapsed time
 * over duration is the progress. World and local variants are told apart by giving the node a
 * moved or turned parent.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tween_fixture.h"

namespace {

using eng::Ease;
using eng::Node;
using eng::Quat;
using eng::Vec3;
using tween_test::ExpectNear;
using tween_test::TweenTest;

TEST_F(TweenTest, JumpLandsOnItsEndAtItsDurationAndArcsAboveTheLine) {
  Node* frag = world.CreateNode("frag");
  const Vec3 start(0, 0, 0), end(4, 1, 2);
  frag->SetPosition(start);
  int completed = 0;
  tweens.Jump(frag, end, 2.0f, 1, 0.4f).SetEase(Ease::InCubic).OnComplete([&] { ++completed; });

  // Stops at frame 19, because on frame 20 the arc is back on the line and the strict comparison
  // would fail.
  for (int frame = 1; frame < 20; ++frame) {
    Frames(1);
    Vec3 p = frag->Position();
    // Holds because the jump starts at x = 0 and end.x is not zero.
    float progress = p.x / end.x;  // along the line, whatever the ease
    EXPECT_GT(p.y, start.y + (end.y - start.y) * progress) << "frame " << frame;
    EXPECT_NEAR(p.z, end.z * progress, 1e-4f);
    EXPECT_EQ(completed, 0) << "frame " << frame;
  }
  Frames(1);  // 0.4 s
  // The comparison is exact, so the last frame must land on the end itself and not on a rounded
  // interpolation.
  EXPECT_EQ(frag->Position(), end);
  EXPECT_EQ(completed, 1);
  Frames(5);
  EXPECT_EQ(frag->Position(), end);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, LocalJumpArcsInTheParentAndTouchesTheLineBetweenJumps) {
  Node* carriage = world.CreateNode("carriage");
  // The parent is shifted and turned, so an arc worked out in world space would give other local
  // numbers.
  carriage->SetPosition(Vec3(10, 5, 0));
  carriage->SetEulerAngles(Vec3(0, 90, 0));
  Node* frag = carriage->CreateChild("frag");
  const Vec3 slot(-0.4f, 0.2f, 0.4f);
  tweens.LocalJump(frag, slot, 2.0f, 2, 0.4f).SetEase(Ease::Linear);

  Frames(5);  // quarter way: top of the first arc
  // Two jumps share 0.4 s, so each takes 0.2 s and peaks after 0.1 s. The full height of 2 applies
  // to each jump and is added to a quarter of the way to the slot.
  ExpectNear(frag->LocalPosition(), slot * 0.25f + Vec3(0, 2, 0));
  Frames(5);  // half way: between the two jumps, back on the line
  ExpectNear(frag->LocalPosition(), slot * 0.5f);
  Frames(10);
  EXPECT_EQ(frag->LocalPosition(), slot);
  ExpectNear(frag->Position(), carriage->TransformPoint(slot));
}

TEST_F(TweenTest, MoveLocalMoveAndScaleReachTheirEnds) {
  Node* parent = world.CreateNode("parent");
  parent->SetPosition(Vec3(1, 0, 0));
  Node* a = parent->CreateChild("a");
  Node* b = parent->CreateChild("b");
  Node* c = parent->CreateChild("c");
  // The parent sits at x = 1, so a starts at world (1, 0, 0) and is half way at (0.5, 1.5, 0). The
  // local move starts from local zero and ends at world (1, 3, 0).
  tweens.Move(a, Vec3(0, 3, 0), 0.2f).SetEase(Ease::Linear);
  tweens.LocalMove(b, Vec3(0, 3, 0), 0.2f).SetEase(Ease::Linear);
  tweens.Scale(c, Vec3(0.5f), 0.2f).SetEase(Ease::Linear);

  Frames(5);
  ExpectNear(a->Position(), Vec3(0.5f, 1.5f, 0));
  ExpectNear(b->LocalPosition(), Vec3(0, 1.5f, 0));
  ExpectNear(c->LocalScale(), Vec3(0.75f));
  Frames(5);
  ExpectNear(a->Position(), Vec3(0, 3, 0));
  ExpectNear(b->Position(), Vec3(1, 3, 0));
  ExpectNear(c->LocalScale(), Vec3(0.5f));
}

struct RotationCase {
  float fromYaw;
  float toYaw;
  float midYaw;    // half way along the short way
  bool negateEnd;  // the same end rotation written as the opposite quaternion
};

TEST_F(TweenTest, RotationTakesTheShortWay) {
  // From 0 to 270 the short way is 90 degrees backwards, so the middle is 315 and not 135. From 20
  // to 190 is 170 degrees forwards, just under a half turn, with its middle at 105.
  const RotationCase cases[] = {
      {350, 10, 0, false}, {10, 350, 0, false}, {0, 270, 315, false}, {350, 10, 0, true}, {20, 190, 105, false},
  };
  for (bool local : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "local " << local << " " << c.fromYaw << " -> " << c.toYaw);
      Node* parent = world.CreateNode("parent");
      // Turning the parent makes world and local yaw differ by 30 degrees, so mixing them up would
      // fail the angle checks.
      parent->SetEulerAngles(Vec3(0, 30, 0));
      Node* n = parent->CreateChild("n");
      Quat end = eng::Euler(0, c.toYaw, 0);
      // A quaternion and its negative are the same rotation, but blending towards the wrong sign
      // would go the long way round.
      if (c.negateEnd) end = -end;
      if (local) {
        n->SetLocalRotation(eng::Euler(0, c.fromYaw, 0));
        tweens.LocalRotate(n, end, 0.4f).SetEase(Ease::Linear);
      } else {
        n->SetRotation(eng::Euler(0, c.fromYaw, 0));
        tweens.Rotate(n, end, 0.4f).SetEase(Ease::Linear);
      }
      Frames(10);
      Quat now = local ? n->LocalRotation() : n->Rotation();
      EXPECT_LT(eng::Angle(now, eng::Euler(0, c.midYaw, 0)), 0.1f);
      Frames(10);
      now = local ? n->LocalRotation() : n->Rotation();
      EXPECT_LT(eng::Angle(now, eng::Euler(0, c.toYaw, 0)), 0.01f);
      world.DestroyImmediate(parent);
    }
  }
}

TEST_F(TweenTest, PropertyTweensOfEachKind) {
  int coins = 0;
  eng::Vec3 offset(0, 10, -10);
  eng::Color tint = eng::Color::Black();
  tweens.To([&] { return coins; }, [&](int v) { coins = v; }, 3, 0.4f).SetEase(Ease::Linear);
  tweens.To([&] { return offset; }, [&](Vec3 v) { offset = v; }, Vec3(0, 12, -12), 0.4f).SetEase(Ease::Linear);
  tweens.To([&] { return tint; }, [&](eng::Color v) { tint = v; }, eng::Color(1, 0.5f, 0, 0), 0.4f)
      .SetEase(Ease::Linear);

  Frames(12);           // 60 %
  EXPECT_EQ(coins, 2);  // 1.8 rounds to the nearest, not down
  // 10 + 2 * 0.6 = 11.2. Alpha falls from 1 to 0 and so stands at 0.4.
  ExpectNear(offset, Vec3(0, 11.2f, -11.2f));
  EXPECT_NEAR(tint.r, 0.6f, 1e-4f);
  EXPECT_NEAR(tint.g, 0.3f, 1e-4f);
  EXPECT_NEAR(tint.a, 0.4f, 1e-4f);
  Frames(8);
  EXPECT_EQ(coins, 3);
  EXPECT_EQ(tint, eng::Color(1, 0.5f, 0, 0));
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenBeginsAfterItsDelay) {
  Node* n = world.CreateNode("n");
  tweens.Move(n, Vec3(10, 0, 0), 0.2f).SetEase(Ease::Linear).SetDelay(0.1f);
  Frames(4);
  EXPECT_EQ(n->Position(), Vec3(0, 0, 0));
  n->SetPosition(Vec3(0, 4, 0));  // moved by something else during the delay
  Frames(1);                      // the delay ends; the tween starts from here
  ExpectNear(n->Position(), Vec3(0, 4, 0));
  Frames(5);
  // Half way from (0, 4, 0) to (10, 0, 0). A start read when the tween was created would give (5,
  // 0, 0).
  ExpectNear(n->Position(), Vec3(5, 2, 0));
  Frames(5);
  ExpectNear(n->Position(), Vec3(10, 0, 0));
}

TEST_F(TweenTest, ZeroDurationTweenEndsOnItsFirstFrame) {
  Node* n = world.CreateNode("n");
  int completed = 0;
  tweens.Scale(n, Vec3(2), 0.0f).OnComplete([&] { ++completed; });
  Frames(1);
  EXPECT_EQ(n->LocalScale(), Vec3(2));
  EXPECT_EQ(completed, 1);
  // The tween leaves the active count in the same frame in which it completes.
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, NullNodeLogsAndGivesAnInertHandle) {
  eng::LogCapture log;
  // The returned handle must accept chained calls although there is no tween behind it. The FAIL
  // callback would report a completion, and the 60 frames below cover 1.2 s, longer than the
  // duration asked for.
  eng::Tween t = tweens.Move(nullptr, Vec3(1), 1.0f).SetEase(Ease::Linear).OnComplete([] { FAIL(); });
  EXPECT_TRUE(log.Contains("Tween Move: the node is null", eng::LogLevel::Error));
  EXPECT_FALSE(t.IsActive());
  Frames(60);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
