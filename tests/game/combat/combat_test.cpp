// Combat between vehicles: whom the seek cone targets, how often a vehicle fires, what a hit knocks
// off the stack, and how a vehicle ends, by a hit or by the level's boundary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "combat_fixture.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/ui/text_mesh.h"

namespace combat_test {
namespace {

using game::PlayerEntity;
using game::StoneFragEntity;

TEST_F(CombatTest, TheConeTargetsTheVehicleThatEnteredWithLessCargoAndSkipsADestroyedOne) {
  // Both ahead of the shooter, which faces +z; the richer one comes into the cone first.
  PlayerEntity* shooter = VehicleWith(25, false, {0, 0, 0});
  PlayerEntity* rich = VehicleWith(30, false, {-1, 0, 3}, 180.0f);
  ASSERT_NE(shooter, nullptr);
  ASSERT_NE(rich, nullptr);
  Step(2);
  PlayerEntity* poor = VehicleWith(12, false, {1, 0, 3}, 180.0f);
  ASSERT_NE(poor, nullptr);
  Step(2);
  ASSERT_EQ(shooter->EnemiesInSeek().size(), 2u);
  EXPECT_EQ(shooter->GetAtkTarget(), poor);

  // Collecting more later does not reorder the list.
  poor->InitFrags(40);
  Settle();
  ASSERT_GT(poor->Hp(), rich->Hp());
  EXPECT_EQ(shooter->GetAtkTarget(), poor);

  // A destroyed vehicle still in the cone is skipped and dropped from the list.
  poor->SetDestroyed(true);
  EXPECT_EQ(shooter->GetAtkTarget(), rich);
  EXPECT_EQ(shooter->EnemiesInSeek(), std::vector<PlayerEntity*>{rich});
}

TEST_F(CombatTest, AVehicleFiresAtMostEveryEightTenthsOfASecondAndCancelsItsAimWithoutATarget) {
  // The player's vehicle fires by its level's Freq, 0.8 s; the target's cargo outlasts the hits.
  PlayerEntity* shooter = VehicleWith(25, true, {0, 0, 0});
  PlayerEntity* target = VehicleWith(100, false, {0, 0, 3}, 180.0f);
  ASSERT_NE(shooter, nullptr);
  ASSERT_NE(target, nullptr);
  ASSERT_FLOAT_EQ(shooter->AtkFreq(), 0.8f);
  Step(2);
  shooter->SetSteerable(true);

  std::vector<float> shots;
  for (int i = 0; i < 200; ++i) {  // 4 s
    const float before = shooter->LastFireTime();
    Step();
    if (shooter->LastFireTime() != before) shots.push_back(shooter->LastFireTime());
  }
  ASSERT_EQ(shots.size(), 5u);
  for (size_t i = 1; i < shots.size(); ++i) {
    const float gap = shots[i] - shots[i - 1];
    EXPECT_GE(gap, 0.8f - 1e-4f) << "shot " << i;
    EXPECT_LE(gap, 0.8f + kStep + 1e-4f) << "shot " << i << " came later than the first step allowed";
  }
  EXPECT_EQ(shooter->Weapon()->AtkTarget(), target);

  // The target leaves the cone: once the interval has passed the weapon lets go of it, and the last
  // shot's time stays, so the next target in the cone is shot at the first step it is seen.
  target->GetNode().SetPosition({0, 0, -6});
  RunFor(1.0f);
  EXPECT_EQ(shooter->Weapon()->AtkTarget(), nullptr);
  const float lastShot = shooter->LastFireTime();
  RunFor(1.0f);
  EXPECT_EQ(shooter->LastFireTime(), lastShot);
  target->GetNode().SetPosition({0, 0, 3});
  for (int i = 0; i < 5 && shooter->LastFireTime() == lastShot; ++i) Step();
  EXPECT_GT(shooter->LastFireTime(), lastShot);
  EXPECT_EQ(shooter->Weapon()->AtkTarget(), target);
}

struct HitCase {
  const char* name;
  int cargo;
  float strength;
  int removed;  // off the top of the stack
  int flying;   // of those: detached debris, the rest vanish
  bool destroyed;
  const char* levelText;
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class Hits : public CombatTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(Hits, KnockOreOffTheTopOfTheStack) {
  const HitCase& c = GetParam();
  PlayerEntity* vehicle = VehicleWith(c.cargo, false, {0, 0, 0});
  ASSERT_NE(vehicle, nullptr);
  ASSERT_EQ(vehicle->Hp(), c.cargo);
  const std::vector<int> before = vehicle->StoneFragList();
  const int worthBefore = vehicle->StoneWorth();
  const std::string textBefore = LevelText(*vehicle);
  const std::vector<int> top(before.end() - c.removed, before.end());

  EXPECT_EQ(vehicle->Damage(7, c.strength, true), c.destroyed);
  EXPECT_EQ(vehicle->Destroyed(), c.destroyed);
  if (c.destroyed) {
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_FALSE(destroyed[0].isLocalPlayer);
  } else {
    EXPECT_TRUE(destroyed.empty());
    EXPECT_EQ(vehicle->Hp(), c.cargo - c.removed);
    EXPECT_EQ(std::vector<int>(before.begin(), before.end() - c.removed), vehicle->StoneFragList());
    // Every fragment of the stack is worth 1.
    EXPECT_EQ(vehicle->StoneWorth(), worthBefore - c.removed);
    EXPECT_EQ(LevelText(*vehicle), c.removed > 0 ? c.levelText : textBefore);
  }
  int flying = 0;
  for (int id : top) {
    if (!M().HasEntity(id)) continue;
    auto* frag = dynamic_cast<StoneFragEntity*>(M().GetEntity(id)->Logic());
    ASSERT_NE(frag, nullptr);
    EXPECT_TRUE(frag->IsCollected()) << "debris keeps its collected mark";
    EXPECT_EQ(M().GetParentEntity(*M().GetEntity(id)), nullptr) << "debris leaves the vehicle";
    ++flying;
  }
  EXPECT_EQ(flying, c.flying);
}

INSTANTIATE_TEST_SUITE_P(Strengths, Hits,
                         ::testing::Values(HitCase{"FifthOfALayerOnThreeTakesAllAndDestroys", 3, 0.2f, 3, 2, true, ""},
                                           HitCase{"FifthOfALayerOnAFullLayer", 25, 0.2f, 5, 3, false, "0"},
                                           HitCase{"DownToTwentyFourShowsNoFullLayer", 26, 0.08f, 2, 1, false, "0"},
                                           HitCase{"HalfALayerOnThreeLayers", 75, 0.5f, 13, 7, false, "2"},
                                           HitCase{"StrengthZeroTakesNothing", 25, 0.0f, 0, 0, false, ""},
                                           HitCase{"AnEmptyCarriageIsDestroyedByAnyHit", 0, 0.0f, 0, 0, true, ""}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(CombatTest, AHitBlinksTheGunAndShakesTheCameraOnlyForThePlayersVehicle) {
  struct Case {
    const char* what;
    bool isLocalPlayer;
    float strength;
  };
  const Case cases[] = {
      {"the player's vehicle, strength 0", true, 0.0f}, {"the player's vehicle", true, 0.2f}, {"a rival", false, 0.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerEntity* vehicle = VehicleWith(50, c.isLocalPlayer, {0, 0, 0});
    ASSERT_NE(vehicle, nullptr);
    RunFor(1.0f);  // the weapon point has settled
    const float mount = vehicle->GetAimNode()->LocalPosition().y;
    ASSERT_NEAR(GunGlow(*vehicle), 0.0f, 1e-5f);
    ASSERT_LT(LargestShake(3), 1e-5f);

    EXPECT_FALSE(vehicle->Damage(1, c.strength, true));
    Step(12);  // a quarter of the blink: its first white peak
    EXPECT_GT(GunGlow(*vehicle), 0.8f);
    const float shake = LargestShake();
    if (c.isLocalPlayer) {
      EXPECT_GT(shake, 1e-4f);
      EXPECT_LT(shake, 0.1f) << "a hit shakes with strength 1, a destruction with 10";
    } else {
      EXPECT_LT(shake, 1e-5f);
    }
    RunFor(1.5f);
    EXPECT_NEAR(GunGlow(*vehicle), 0.0f, 1e-5f);
    if (c.strength == 0.0f) {
      EXPECT_EQ(vehicle->Hp(), 50);
      EXPECT_EQ(vehicle->StoneWorth(), 50);
      EXPECT_EQ(LevelText(*vehicle), "2");
      EXPECT_NEAR(vehicle->GetAimNode()->LocalPosition().y, mount, 1e-5f);
    }
    M().HideAllLoadedEntities();
    Settle();
  }
}

TEST_F(CombatTest, AVehicleEndsInABurstOfOreWhenHitButSilentlyAtTheBoundary) {
  struct Case {
    const char* what;
    bool byHit;
  };
  const Case cases[] = {{"destroyed by a hit", true}, {"caught by the boundary", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    soundsPlayed.clear();
    destroyed.clear();
    PlayerEntity* vehicle = VehicleWith(30, true, {2, 0, 1});
    ASSERT_NE(vehicle, nullptr);
    RunFor(1.0f);  // the last case's shake has died down
    ASSERT_LT(LargestShake(3), 1e-5f);
    const std::vector<int> cargo = vehicle->StoneFragList();
    const int fragsBefore = static_cast<int>(Shown<StoneFragEntity>().size());
    ASSERT_EQ(fragsBefore, 30);

    vehicle->OnPlayerDestroyed(c.byHit);
    EXPECT_TRUE(vehicle->Destroyed());
    EXPECT_FALSE(vehicle->Damage(1, 1.0f, true)) << "a destroyed vehicle takes no more hits";
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_TRUE(destroyed[0].isLocalPlayer);
    const float shake = LargestShake();
    Settle();
    DeliverSounds();
    for (int id : cargo) EXPECT_FALSE(M().HasEntity(id)) << "the cargo goes with the vehicle";
    const std::vector<StoneFragEntity*> burst = Shown<StoneFragEntity>();
    if (c.byHit) {
      // Skin_A's capsule: radius 0.5, height 2; fragments of 0.25: 4 x 4 x 8.
      ASSERT_EQ(burst.size(), 128u);
      for (StoneFragEntity* frag : burst) {
        EXPECT_FALSE(frag->IsCollected()) << "any vehicle may collect the burst";
        EXPECT_NEAR(frag->GetNode().LocalScale().x, 0.25f, 1e-5f);
      }
      EXPECT_EQ(ShownCount("Effect/DeathExplosionFX"), 1);
      EXPECT_EQ(SoundCount("etfx_explosion_nuke.wav"), 1);
      EXPECT_GT(shake, 0.5f);
    } else {
      EXPECT_TRUE(burst.empty());
      EXPECT_EQ(ShownCount("Effect/DeathExplosionFX"), 0);
      EXPECT_TRUE(soundsPlayed.empty());
      EXPECT_LT(shake, 1e-5f);
    }
    M().HideAllLoadedEntities();
    Settle();
  }
}

// A hit must read as one: the body flashes and comes back to its own glow, and "-N" (the fragments
// knocked off) rises above the stack; a hit that knocks nothing off flashes without a number.
TEST_F(CombatTest, AHitFlashesTheBodyAndPopsTheOreItKnockedOff) {
  struct Case {
    const char* what;
    float strength;
    const char* text;  // none: no text
  };
  const Case cases[] = {{"a fifth of a layer", 0.2f, "-5"}, {"strength 0", 0.0f, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerEntity* vehicle = VehicleWith(50, false, {0, 0, 0});
    ASSERT_NE(vehicle, nullptr);
    eng::Material* body = vehicle->GetNode().Find("Skins/Skin_A/Body")->GetComponent<eng::Renderer>()->GetMaterial(0);
    const eng::Color rest = body->GetColor("_EmissionColor");
    ASSERT_LT(rest.r, 0.2f);

    vehicle->Damage(1, c.strength, true);
    Step();
    EXPECT_GT(body->GetColor("_EmissionColor").r, 0.7f) << "the flash";
    const std::string lossText = game::UtilityExt::Path::GetEntityPath("Effect/LossText");
    std::vector<fw::Entity*> texts = M().GetEntities(lossText);
    if (c.text) {
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0]->GetNode().GetComponent<eng::TextMesh>()->GetText(), c.text);
      RunFor(0.3f);
      EXPECT_GT(texts[0]->GetNode().Position().y, vehicle->GetAimNode()->Position().y + 0.5f) << "above the stack";
    } else {
      EXPECT_TRUE(texts.empty());
    }
    RunFor(1.0f);
    const eng::Color after = body->GetColor("_EmissionColor");
    EXPECT_NEAR(after.r, rest.r, 1e-4f);
    EXPECT_NEAR(after.b, rest.b, 1e-4f) << "back to its own glow, not to black";
    M().HideAllLoadedEntities();
    Settle();
  }
}

// The burst of a destroyed vehicle leaves as a ring around it, not as a column that falls back in
// the shape of the grid it was made in: every piece is thrown outward as well as up, and every
// bearing round the vehicle gets its share of the ore.
TEST_F(CombatTest, ABurstOfOreLeavesInARingAroundTheVehicle) {
  PlayerEntity* vehicle = VehicleWith(3, false, {3.0f, 0.0f, -2.0f}, 40.0f);
  ASSERT_NE(vehicle, nullptr);
  vehicle->OnPlayerDestroyed(true);
  Settle();
  const std::vector<StoneFragEntity*> burst = Shown<StoneFragEntity>();
  ASSERT_EQ(burst.size(), 128u);
  int sectors[8] = {};
  for (StoneFragEntity* frag : burst) {
    const eng::Vec3 v = frag->rbody->Velocity();
    const float outward = glm::length(eng::Vec2(v.x, v.z));
    EXPECT_GT(v.y, 1.0f) << "thrown upward";
    EXPECT_GT(outward, 0.25f * glm::length(v)) << "and outward";
    const float bearing = std::atan2(v.z, v.x) + 3.14159265f;
    sectors[std::min(7, static_cast<int>(bearing / (6.2831853f / 8.0f)))]++;
  }
  for (int n : sectors) EXPECT_GE(n, 10) << "each eighth of the ring holds its share of 128";
}

}  // namespace
}  // namespace combat_test
