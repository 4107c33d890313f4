// The three weapons with their fire points, the projectiles in flight and the hit and upgrade effects,
// each drawn the way the game shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asset_look_fixture.h"
#include "engine/render/particle_system.h"
#include "engine/rig/aim_solver.h"

namespace {

using asset_look::AssetLook;
using asset_look::Describe;

class WeaponLook : public AssetLook {
 protected:
  // Fire points are found by tag in the node tagged "Shooter".
  static std::vector<eng::Node*> Tagged(eng::Node* root, const std::string& tag) {
    // Walks the tree depth first with its own stack, the root included. Children pushed last come
    // off first, so the result is not in sibling order; callers rely on its size, or on its first
    // element when there is exactly one.
    std::vector<eng::Node*> found;
    std::vector<eng::Node*> stack{root};
    while (!stack.empty()) {
      eng::Node* n = stack.back();
      stack.pop_back();
      if (n->CompareTag(tag)) found.push_back(n);
      for (size_t i = 0; i < n->ChildCount(); ++i) stack.push_back(n->Child(i));
    }
    return found;
  }
};

TEST_F(WeaponLook, WeaponsAimFromTheirShooterAndFirePoints) {
  struct Case {
    const char* weapon;
    eng::Vec3 at;
    std::function<bool(eng::Color32)> colour;
  };
  // The weapons stand 1.6 m apart along z, which is up the screen in this portrait window, so that
  // one shot holds all three.
  const Case cases[] = {
      {"Weapon_Tank", {0.0f, 0.7f, 1.6f}, [](eng::Color32 c) { return c.g > c.r && c.g > c.b + 30; }},
      {"Weapon_Soldier", {0.0f, 0.7f, 0.0f}, [](eng::Color32 c) { return asset_look::Greenish(c, 30); }},
      {"Weapon_Saucer", {0.0f, 0.7f, -1.6f}, [](eng::Color32 c) { return c.r > 150 && c.g > 150 && c.b > 160; }},
  };
  LookAt({0.0f, 0.7f, 0.0f}, {0.0f, 5.0f, -4.0f});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    eng::Node* weapon = Load(c.weapon, c.at);
    ASSERT_NE(weapon, nullptr) << Complaints();
    EXPECT_NE(weapon->GetComponent<eng::AimSolver>(), nullptr) << "the aim solver sits on the weapon's root";
    const std::vector<eng::Node*> shooters = Tagged(weapon, "Shooter");
    // Has to stop the test on failure, since the lines below index shooters[0].
    ASSERT_EQ(shooters.size(), 1u);
    // The search starts at the shooter, so a fire point elsewhere on the weapon would not count.
    EXPECT_FALSE(Tagged(shooters[0], "FirePoint").empty());
    eng::Node* fireEffect = shooters[0]->Find("FireEffect");
    ASSERT_NE(fireEffect, nullptr);
    EXPECT_NE(fireEffect->GetComponent<eng::ParticleSystem>(), nullptr);
  }
  eng::Node* saucer = world_->FindNode("Weapon_Saucer");
  for (const char* row : {"FirePointsA", "FirePointsB"}) {
    eng::Node* points = saucer->Find(std::string("Saucer/") + row);
    ASSERT_NE(points, nullptr) << row;
    int firePoints = 0;
    // CompareTag's result adds as 0 or 1, and only direct children of the row are looked at.
    for (size_t i = 0; i < points->ChildCount(); ++i) firePoints += points->Child(i)->CompareTag("FirePoint");
    EXPECT_EQ(firePoints, 1) << row << ": one projectile per row and shot";
  }
  const asset_look::Shot shot = Render("weapons");
  EXPECT_EQ(Complaints(), "");
  for (const Case& c : cases) {
    const eng::Vec2 at = ScreenOf(c.at + eng::Vec3(0.0f, 0.3f, 0.0f));
    // Radius 45 gives 91 x 91 = 8281 pixels, so 300 asks for under 4% of the square. That leaves
    // room for sand, shadows and parts in other colours.
    EXPECT_GT(shot.Count(at.x, at.y, 45, c.colour), 300) << c.weapon << " " << Describe(shot.At(at.x, at.y));
  }
}

TEST_F(WeaponLook, ProjectilesGlowWithATrail) {
  const char* names[] = {"Bullet_Shell", "Bullet_Rifle", "Bullet_Plasma"};
  const float xs[] = {-0.8f, 0.0f, 0.8f};
  LookAt({0.0f, 0.8f, 0.0f}, {0.0f, 5.0f, -4.0f});
  std::vector<eng::Node*> bullets;
  for (int i = 0; i < 3; ++i) {
    bullets.push_back(Load(names[i], {xs[i], 0.8f, -1.5f}));
    ASSERT_NE(bullets.back(), nullptr) << Complaints();
  }
  // Flying forward at 12 m/s for a moment, so the trail streams out behind.
  for (int f = 0; f < 12; ++f) {
    // 0.2 m per frame of 1/60 s is 12 m/s. The last pass, f = 11, leaves the bullets at z = -1.5 +
    // 2.2 = 0.7.
    for (int i = 0; i < 3; ++i) bullets[i]->SetPosition({xs[i], 0.8f, -1.5f + 0.2f * f});
    // The world has to step after each move: a trail is built up from the positions seen frame by
    // frame, and a single jump to the end would not show the flight.
    world_->Step(1.0f / 60.0f);
  }
  // One frame, not the default two, because the bullets stand still while Render steps and the
  // trail should still be stretched out.
  const asset_look::Shot shot = Render("projectiles", 1);
  EXPECT_EQ(Complaints(), "");
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    const eng::Vec2 head = ScreenOf(bullets[i]->Position());
    EXPECT_TRUE(asset_look::IsBright(shot.At(head.x, head.y))) << Describe(shot.At(head.x, head.y));
    // 0.6 m back is three frames of flight, far enough from the head that its own glow is not what
    // gets counted.
    const eng::Vec2 tail = ScreenOf(bullets[i]->Position() - eng::Vec3(0.0f, 0.0f, 0.6f));
    EXPECT_GT(shot.Count(tail.x, tail.y, 6, asset_look::IsBright), 10) << "a trail behind";
  }
}

TEST_F(WeaponLook, EffectsBurstBrightlyAndTheDeathExplosionIsBigAndSmoky) {
  struct Case {
    const char* effect;
    eng::Vec3 at;
  };
  // The order matters: the checks below take the first three as bright bursts, index 3 as the
  // upgrade ring and index 4 as the explosion.
  const Case cases[] = {
      {"Effect/HitPuff", {-2.0f, 0.8f, 2.0f}},          {"Effect/HitSpark", {0.0f, 0.8f, 2.0f}},
      {"Effect/PlasmaBurst", {2.0f, 0.8f, 2.0f}},       {"Effect/WeaponUpgrade", {-1.8f, 0.6f, -1.5f}},
      {"Effect/DeathExplosionFX", {1.8f, 0.2f, -1.8f}},
  };
  for (const Case& c : cases) ASSERT_NE(Load(c.effect, c.at), nullptr) << c.effect << Complaints();
  // Six frames are 0.1 s, early enough to catch the short flashes.
  const asset_look::Shot early = Render("effects_early", 6);
  EXPECT_EQ(Complaints(), "");
  for (int i = 0; i < 3; ++i) {
    const eng::Vec2 at = ScreenOf(cases[i].at);
    EXPECT_GT(early.Count(at.x, at.y, 25, asset_look::IsBright), 60) << cases[i].effect;
  }
  const eng::Vec2 upgrade = ScreenOf(cases[3].at);
  EXPECT_GT(early.Count(upgrade.x, upgrade.y, 60, asset_look::Yellowish), 40) << "a golden ring";
  // Aimed 1 m above the effect's origin, at y = 1.2, where the fireball has risen. The point is
  // used again for the late shot, as the camera does not move in between.
  const eng::Vec2 boom = ScreenOf(cases[4].at + eng::Vec3(0.0f, 1.0f, 0.0f));
  // The upper limit on green leaves out yellow and white, so the hot core of a flash does not
  // count as orange.
  auto orange = [](eng::Color32 c) { return c.r > 200 && c.g > 80 && c.g < 200 && c.b < 90; };
  EXPECT_GT(early.Count(boom.x, boom.y, 70, orange), 1500) << "a big orange fireball";
  // The same effects run on for 40 more frames, so this shot is 46 frames, about 0.77 s, after
  // they were loaded.
  const asset_look::Shot late = Render("effects_late", 40);
  // Tests the strongest channel, so saturated colours do not pass as dark. Lit sand, with its high
  // red, stays well above 110 and is not taken for smoke.
  auto smoke = [](eng::Color32 c) { return std::max({c.r, c.g, c.b}) < 110; };
  EXPECT_GT(late.Count(boom.x, boom.y, 90, smoke), 1500) << "black smoke after the flash";
}

}  // namespace
