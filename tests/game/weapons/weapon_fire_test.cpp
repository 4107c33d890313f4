/*
 * Tests what a weapon does when fired: which fire points launch projectiles, what is passed on to
 * them, which sound is asked for, how the weapon aims and how a soldier animates. The pattern is
 * to show a target and a weapon, call Fire, step the world so that the requested shows complete,
 * and then inspect the result. Where sounds matter DeliverSounds replaces the plain step, because
 * their events arrive later.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/rig/aim_solver.h"
#include "game/entities/soldier_entity.h"
#include "game/entities/spaceship_entity.h"
#include "game/entities/tank_entity.h"
#include "weapon_fixture.h"

namespace {

using game::BulletEntity;
using game::PlayerEntity;
using game::WeaponEntity;
using weapon_test::kTurretPoints;
using weapon_test::WeaponTest;

// The length check comes first because the unsigned subtraction would wrap for a text shorter than
// the ending. An empty ending matches any text.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(WeaponTest, ShotsCycleThroughTheFirePointsAndANewShowStartsAtTheFirst) {
  PlayerEntity* target = ShowTarget({0, 0, 10});
  WeaponEntity* weapon = ShowWeapon(1, 0);
  ASSERT_NE(dynamic_cast<game::TankEntity*>(weapon), nullptr);
  ASSERT_EQ(weapon->FirePoints().size(), 3u);

  for (int shot = 0; shot < 4; ++shot) {
    weapon->Fire(target, 0.2f);
    Step();
  }
  std::vector<BulletEntity*> bullets = Shown<BulletEntity>();
  ASSERT_EQ(bullets.size(), 4u);
  // Three points are active, so the fourth shot wraps round to point 0.
  const int expected[] = {0, 1, 2, 0};
  for (int shot = 0; shot < 4; ++shot) {
    SCOPED_TRACE(shot);
    const eng::Vec3 p = bullets[shot]->GetNode().Position();
    const eng::Vec3 want = kTurretPoints[expected[shot]];
    EXPECT_NEAR(glm::distance(p, want), 0.0f, 1e-4f);
    EXPECT_EQ(bullets[shot]->AtkTarget(), target);
  }

  game::EntityExtension::HideEntitySafe(M(), weapon);
  Step();
  WeaponEntity* again = ShowWeapon(1, 0);
  ASSERT_EQ(again, weapon) << "the pooled instance serves the new show";
  // Four shots left the next turn at point 1; a launch from point 0 therefore shows that the new
  // show starts the cycle over.
  again->Fire(target, 0.2f);
  Step();
  bullets = Shown<BulletEntity>();
  ASSERT_EQ(bullets.size(), 5u);
  EXPECT_NEAR(glm::distance(bullets.back()->GetNode().Position(), kTurretPoints[0]), 0.0f, 1e-4f);
}

TEST_F(WeaponTest, AWeaponNeverFiresNorAimsAtItsOwnVehicle) {
  PlayerEntity* owner = ShowTarget({0, 0, 3});
  PlayerEntity* rival = ShowTarget({0, 0, 10});
  WeaponEntity* weapon = ShowWeapon(1, owner->Id());
  ASSERT_NE(weapon->AimCtrl(), nullptr);

  weapon->Fire(owner, 0.2f);
  // The frames have to pass before the checks: a projectile or sound wrongly requested would not
  // have arrived yet, and the empty results would prove nothing.
  DeliverSounds();
  EXPECT_TRUE(Shown<BulletEntity>().empty());
  EXPECT_EQ(weapon->AtkTarget(), nullptr);
  EXPECT_EQ(weapon->AimCtrl()->Target(), nullptr);
  EXPECT_TRUE(soundsPlayed.empty());

  weapon->Fire(rival, 0.2f);
  DeliverSounds();
  EXPECT_EQ(Shown<BulletEntity>().size(), 1u);
  EXPECT_EQ(weapon->AtkTarget(), rival);
  EXPECT_EQ(weapon->AimCtrl()->Target(), rival->GetAimNode());
  EXPECT_EQ(soundsPlayed, std::vector<std::string>{"Assets/MainGame/Audio/shot_turret.wav"});

  weapon->CancelAim();
  EXPECT_EQ(weapon->AtkTarget(), nullptr);
  EXPECT_EQ(weapon->AimCtrl()->Target(), nullptr);
}

TEST_F(WeaponTest, WithoutATargetTheWeaponTurnsBackToRest) {
  // The target is 90 degrees to the right of the weapon's +z, so the 80 asked for below leaves 10
  // degrees of play.
  PlayerEntity* target = ShowTarget({10, 0, 0});
  WeaponEntity* weapon = ShowWeapon(1, 0);
  weapon->Fire(target, 0.2f);
  Step(3);
  // The aim solver has turned the turret towards the target on its right.
  EXPECT_GT(eng::Angle(weapon->GetNode().LocalRotation(), eng::IdentityQuat()), 80.0f);

  weapon->CancelAim();
  Step(50);
  EXPECT_LT(eng::Angle(weapon->GetNode().LocalRotation(), eng::IdentityQuat()), 0.5f);
}

TEST_F(WeaponTest, ASaucerShotLaunchesOneProjectilePerPointOfBothRows) {
  PlayerEntity* target = ShowTarget({0, 0, 10});
  WeaponEntity* weapon = ShowWeapon(3, 0);
  auto* saucer = dynamic_cast<game::SpaceshipEntity*>(weapon);
  ASSERT_NE(saucer, nullptr);
  ASSERT_NE(saucer->BPointsNode(), nullptr);

  saucer->Fire(target, 0.5f);
  DeliverSounds();
  std::vector<BulletEntity*> bullets = Shown<BulletEntity>();
  ASSERT_EQ(bullets.size(), 5u);
  struct Want {
    const char* asset;
    eng::Vec3 at;
  };
  // Row B (weapon row 2's projectile) first, then row A (the saucer's own).
  const Want want[] = {{"Bullet_B.prefab", {-2, 1, 0}},
                       {"Bullet_B.prefab", {2, 1, 0}},
                       {"Bullet_A.prefab", {-1, 0, 0}},
                       {"Bullet_A.prefab", {0, 0, 0}},
                       {"Bullet_A.prefab", {1, 0, 0}}};
  for (size_t i = 0; i < bullets.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(EndsWith(bullets[i]->Entity()->EntityAssetName(), want[i].asset))
        << bullets[i]->Entity()->EntityAssetName();
    EXPECT_NEAR(glm::distance(bullets[i]->GetNode().Position(), want[i].at), 0.0f, 1e-4f);
    // The ratio is handed whole to each projectile, not split: five hits at 0.5 add up to 2.5.
    EXPECT_FLOAT_EQ(bullets[i]->AtkRatio(), 0.5f);
    EXPECT_EQ(bullets[i]->AtkTarget(), target);
  }
  const std::vector<std::string> shots = {"Assets/MainGame/Audio/shot_b.wav", "Assets/MainGame/Audio/shot_b.wav",
                                          "Assets/MainGame/Audio/shot_a.wav", "Assets/MainGame/Audio/shot_a.wav",
                                          "Assets/MainGame/Audio/shot_a.wav"};
  EXPECT_EQ(soundsPlayed, shots);
}

TEST_F(WeaponTest, ASoldierPlaysItsFireClipOncePerShot) {
  PlayerEntity* target = ShowTarget({0, 0, 10});
  auto* soldier = dynamic_cast<game::SoldierEntity*>(ShowWeapon(2, 0));
  ASSERT_NE(soldier, nullptr);
  ASSERT_NE(soldier->AnimCtrl(), nullptr);
  EXPECT_EQ(soldier->AnimCtrl()->CurrentClip(), "Idle");

  soldier->Fire(target, 0.2f);
  // Checked before any step: Fire itself has to switch the clip.
  EXPECT_EQ(soldier->AnimCtrl()->CurrentClip(), "Fire");
  Step(5);
  // The Fire clip pulls the shooter back to z = -0.2 at 0.1 s and returns it to 0 at 0.2 s, so a
  // value under -0.1 is past half of the recoil.
  EXPECT_LT(soldier->ShooterNode()->LocalPosition().z, -0.1f);
  // Enough frames to outlast the 0.2 s clip, which does not loop, so the animator falls back to
  // its idle clip.
  Step(10);
  EXPECT_EQ(soldier->AnimCtrl()->CurrentClip(), "Idle");
  EXPECT_EQ(Shown<BulletEntity>().size(), 1u);
}

}  // namespace
