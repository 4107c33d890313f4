/*
 * These tests fly a projectile entity without any weapon: the fixture's Launch passes in what a
 * weapon would otherwise supply (position, target, speed, damage ratio and hit callback). World
 * steps then move the projectile, and its hit callback appends to a shared list that the tests
 * inspect together with the entity's presence. The cases cover homing, point-blank shots, a
 * vanished target, the lifetime and a pause. Entities and their logic objects are pooled, so tests
 * that loop hide what they showed and clear the list before the next round.
 */
#include <gtest/gtest.h>

#include <vector>

#include "weapon_fixture.h"

namespace {

using game::BulletEntity;
using game::PlayerEntity;
using weapon_test::WeaponTest;

struct Hit {
  game::Vehicle* target;
  float ratio;
  eng::Vec3 point;
};

class BulletFlightTest : public WeaponTest {
 protected:
  // A projectile at the origin facing +z, flying at `speed` towards `target`; its hits go to `hits`.
  int Launch(PlayerEntity* target, float speed, float ratio = 0.3f) {
    auto parms = game::NewEntityParms();
    parms->Set(game::EntityParmKey::position, eng::Vec3(0.0f));
    parms->Set(game::EntityParmKey::rotation, eng::Vec3(0.0f));
    parms->Set(game::EntityParmKey::AtkTarget, target);
    parms->Set(game::EntityParmKey::MoveSpeed, speed);
    parms->Set(game::EntityParmKey::DamageRatio, ratio);
    parms->Set(game::EntityParmKey::OnHitTarget,
               game::BulletHitCallback([this](game::Vehicle* t, float r, const eng::Vec3& p) {
                 hits.push_back({t, r, p});
               }));
    const int id =
        game::EntityExtension::ShowEntity<BulletEntity>(M(), "Bullet_Fast", game::Const::EntityGroup::Bullet, parms);
    // This step shows the projectile, so tests can look up its logic as soon as Launch returns. It
    // lies outside the time FlyUntilGone measures, which is why tests that check a duration add
    // one kStep.
    Step();
    return id;
  }
  // Steps until the projectile is hidden or `limit` seconds have passed; the game time it took.
  float FlyUntilGone(int id, float limit) {
    const float start = W().GetTime().GameTime();
    while (M().HasEntity(id) && W().GetTime().GameTime() - start < limit) Step();
    return W().GetTime().GameTime() - start;
  }

  std::vector<Hit> hits;
};

TEST_F(BulletFlightTest, AProjectileReachesAStillTargetAndHitsItOnce) {
  PlayerEntity* target = ShowTarget({0, 0, 10});
  const int id = Launch(target, 20.0f, 0.3f);
  BulletEntity* bullet = LogicOf<BulletEntity>(id);
  ASSERT_NE(bullet, nullptr);

  // 9.5 units at 20 per second: the hit comes at about 0.5 s.
  const float flight = FlyUntilGone(id, 2.0f) + kStep;
  // The tolerance leaves room for whole steps, since the projectile can only be found gone at the
  // end of one.
  EXPECT_NEAR(flight, 0.5f, 0.05f);
  EXPECT_FALSE(M().HasEntity(id));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].target, target);
  EXPECT_FLOAT_EQ(hits[0].ratio, 0.3f);
  EXPECT_LE(glm::distance(hits[0].point, target->GetAimNode()->Position()), BulletEntity::kHitDistance);
  // The projectile is already hidden here, but its pooled node still holds the last position,
  // which must be the reported hit point.
  EXPECT_NEAR(glm::distance(hits[0].point, bullet->GetNode().Position()), 0.0f, 1e-5f);
  EXPECT_TRUE(bullet->IsHit());

  Step(10);
  EXPECT_EQ(hits.size(), 1u);
}

TEST_F(BulletFlightTest, AProjectileTurnsTowardsATargetOffItsCourse) {
  PlayerEntity* target = ShowTarget({6, 0, 6});
  const int id = Launch(target, 5.0f);
  // The shot leaves along +z while the target stands 45 degrees to the side. The straight distance
  // is about 8.5 units, or 1.7 s at speed 5, so the 5 s limit leaves room for the curve.
  FlyUntilGone(id, 5.0f);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_LE(glm::distance(hits[0].point, eng::Vec3(6, 0, 6)), BulletEntity::kHitDistance);
}

// Point blank: a shot that leaves beside, past or away from a target 1 m off must still land, at
// every projectile speed the weapons use, instead of circling it until its life ends.
TEST_F(BulletFlightTest, AProjectileLandsOnATargetOneMetreAwayWhicheverWayItLeaves) {
  // Ahead, to the side, behind, diagonally behind and above, each about 1 m from the origin. With
  // four speeds that makes twenty shots.
  const eng::Vec3 targets[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-0.7f, 0, -0.7f}, {0, 0.8f, 0.6f}};
  for (const float speed : {10.0f, 12.0f, 16.0f, 20.0f}) {
    for (const eng::Vec3& at : targets) {
      SCOPED_TRACE(testing::Message() << "speed " << speed << ", target at " << at.x << "," << at.y << "," << at.z);
      hits.clear();
      PlayerEntity* target = ShowTarget(at);
      ASSERT_NE(target, nullptr);
      const int id = Launch(target, speed);
      FlyUntilGone(id, 3.0f);
      ASSERT_EQ(hits.size(), 1u);
      EXPECT_EQ(hits[0].target, target);
      EXPECT_LE(glm::distance(hits[0].point, target->GetAimNode()->Position()), BulletEntity::kHitDistance);
      game::EntityExtension::HideEntitySafe(M(), target);
      Step();
    }
  }
}

TEST_F(BulletFlightTest, AProjectileWhoseTargetIsGoneIsHiddenWithoutAHit) {
  struct Case {
    const char* what;
    bool showAgain;  // the pooled vehicle serves another spawn before the projectile's next update
  };
  const Case cases[] = {{"target hidden", false}, {"target hidden and shown again as another vehicle", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hits.clear();
    PlayerEntity* target = ShowTarget({0, 0, 10});
    const int id = Launch(target, 20.0f);
    Step(5);
    ASSERT_TRUE(M().HasEntity(id));
    game::EntityExtension::HideEntitySafe(M(), target);
    if (c.showAgain) {
      // Getting the same pointer back proves that the pool reused the vehicle, so comparing
      // pointers alone could not tell the projectile that its target is gone. ShowTarget steps the
      // world itself, hence the explicit step only in the other branch.
      ASSERT_EQ(ShowTarget({0, 0, 3}), target);
    } else {
      Step();
    }
    EXPECT_FALSE(M().HasEntity(id));
    Step(30);
    EXPECT_TRUE(hits.empty());
    game::EntityExtension::HideEntitySafe(M(), target);
    Step();
  }
}

TEST_F(BulletFlightTest, AProjectileEndsAfterItsLifetimeShortOfItsTarget) {
  PlayerEntity* target = ShowTarget({0, 0, 100});
  const int id = Launch(target, 1.0f);
  BulletEntity* bullet = LogicOf<BulletEntity>(id);
  ASSERT_FLOAT_EQ(bullet->lifeTimeMax, 5.0f);
  const float flight = FlyUntilGone(id, 10.0f) + kStep;
  EXPECT_NEAR(flight, 5.0f, 0.05f);
  EXPECT_TRUE(hits.empty());
  // Five seconds at 1 unit per second cover about 5 of the 100 units, so some 95 remain.
  EXPECT_GT(glm::distance(bullet->GetNode().Position(), target->GetNode().Position()), 90.0f);
}

TEST_F(BulletFlightTest, AProjectileStandsStillWhileTheGameIsPaused) {
  PlayerEntity* target = ShowTarget({0, 0, 10});
  const int id = Launch(target, 20.0f);
  BulletEntity* bullet = LogicOf<BulletEntity>(id);
  const eng::Vec3 before = bullet->GetNode().Position();
  W().GetTime().SetTimeScale(0.0f);
  Step(400);
  EXPECT_TRUE(M().HasEntity(id));
  EXPECT_NEAR(glm::distance(bullet->GetNode().Position(), before), 0.0f, 1e-6f);
  // Time has to run again before FlyUntilGone, whose loop ends only when the projectile goes or
  // game time reaches the limit.
  W().GetTime().SetTimeScale(1.0f);
  FlyUntilGone(id, 2.0f);
  EXPECT_EQ(hits.size(), 1u);
}

}  // namespace
