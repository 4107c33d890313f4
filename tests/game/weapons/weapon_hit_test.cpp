/*
 * Checks what follows when a weapon's shot lands and how a weapon looks when it blinks or is
 * upgraded. The hit tests reach a hit by firing and stepping frames, or by calling the weapon's
 * hit callback directly, and then read the destruction count, the list of played sounds and the
 * particle entities on show. That state is shared by all rows of a table within one test, so a row
 * resets the counters it reads and hides its entities before the next begins. Sounds are checked
 * only after DeliverSounds has run.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/renderer.h"
#include "game/data/utility_ext_path.h"
#include "game/entities/particle_entity.h"
#include "game/entities/weapon_upgrade_effect.h"
#include "weapon_fixture.h"

namespace {

using game::BulletEntity;
using game::ParticleEntity;
using game::PlayerEntity;
using game::WeaponEntity;
using weapon_test::WeaponTest;

// The list is taken by value, so the filter works on its own copy and keeps the order of what
// remains. The asset is matched as a substring, so "Effect/Hit" finds any asset name that contains
// it; no match gives an empty list.
std::vector<ParticleEntity*> EffectsNamed(std::vector<ParticleEntity*> all, const std::string& asset) {
  std::erase_if(all, [&](ParticleEntity* e) {
    const std::string& name = e->Entity()->EntityAssetName();
    return name.find(asset) == std::string::npos;
  });
  return all;
}

TEST_F(WeaponTest, AHitPlaysItsSoundAndEffectDamagesAndTellsTheOwnerOfADestruction) {
  // An empty carriage: the first hit destroys the target.
  PlayerEntity* target = ShowTarget({0, 0, 10});
  int toldOwner = 0;
  WeaponEntity* weapon = ShowWeapon(4, 0, [&toldOwner] { ++toldOwner; });
  weapon->Fire(target, 0.2f);
  // The bullet needs some frames to arrive. The limit of 50 makes a miss end in a failed
  // expectation below instead of an endless loop.
  for (int i = 0; i < 50 && !target->Destroyed(); ++i) Step();
  DeliverSounds();

  EXPECT_TRUE(target->Destroyed());
  EXPECT_EQ(destroyedCount, 1);
  EXPECT_EQ(toldOwner, 1);
  const std::string hitSound = game::UtilityExt::Path::GetSoundPath("hit.wav");
  EXPECT_EQ(std::count(soundsPlayed.begin(), soundsPlayed.end(), hitSound), 1);
  std::vector<ParticleEntity*> effects = EffectsNamed(Shown<ParticleEntity>(), "Effect/Hit");
  // Asserted rather than expected, because effects[0] below would be out of range on an empty
  // list.
  ASSERT_EQ(effects.size(), 1u);
  // The effect may appear anywhere within the hit distance of the target, not exactly at its
  // centre.
  EXPECT_LE(glm::distance(effects[0]->GetNode().Position(), eng::Vec3(0, 0, 10)), BulletEntity::kHitDistance);
  EXPECT_NEAR(effects[0]->LifeTime(), WeaponEntity::kExplosionLifeTime, 0.1f);
}

TEST_F(WeaponTest, AHitOnATargetThatIsGoneDoesNothing) {
  struct Case {
    const char* what;
    bool destroyCallback;
  };
  // Also without an owner to tell: hits still land.
  const Case cases[] = {{"the owner listens", true}, {"no owner callback", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    soundsPlayed.clear();
    destroyedCount = 0;
    int toldOwner = 0;
    PlayerEntity* gone = ShowTarget({0, 0, 5});
    PlayerEntity* here = ShowTarget({0, 0, 8});
    WeaponEntity* weapon =
        ShowWeapon(4, 0, c.destroyCallback ? game::DestroyTargetCallback([&toldOwner] { ++toldOwner; }) : nullptr);
    // The hide and the step come before the callbacks, so the first call gets a pointer to a
    // target that has already left play.
    game::EntityExtension::HideEntitySafe(M(), gone);
    Step();

    weapon->HitTargetCallback()(gone, 1.0f, eng::Vec3(0, 0, 5));
    weapon->HitTargetCallback()(nullptr, 1.0f, eng::Vec3(0, 0, 5));
    DeliverSounds();
    EXPECT_TRUE(soundsPlayed.empty());
    EXPECT_TRUE(EffectsNamed(Shown<ParticleEntity>(), "Effect/Hit").empty());
    EXPECT_EQ(destroyedCount, 0);

    // The counterpart of the two ignored calls: the same callback does destroy a target that is
    // still there, so the silence above is not that of a callback that does nothing.
    weapon->HitTargetCallback()(here, 1.0f, eng::Vec3(0, 0, 8));
    Step();
    EXPECT_TRUE(here->Destroyed());
    EXPECT_EQ(toldOwner, c.destroyCallback ? 1 : 0);
    M().HideAllLoadedEntities();
    // The sounds of this hit and destruction must not arrive in the next case.
    DeliverSounds();
  }
}

class WeaponLookTest : public WeaponTest {
 protected:
  eng::Color Emission(eng::Renderer* r, size_t material) {
    return r->GetMaterial(material)->GetColor("_EmissionColor");
  }
};

TEST_F(WeaponLookTest, BlinkFlashesTheEmissionBlackWhiteBlackTwiceInTheGivenTime) {
  WeaponEntity* weapon = ShowWeapon(1, 0);
  auto* body = weapon->GetNode().GetComponent<eng::Renderer>();
  auto* barrel = weapon->GetNode().Find("Shooter/Right")->GetComponent<eng::Renderer>();
  auto* spare = weapon->GetNode().Find("Shooter/Spare")->GetComponent<eng::Renderer>();
  // A colour that is neither black nor white, so any write by the blink would show in the last
  // check.
  spare->GetMaterial(0)->SetColor("_EmissionColor", eng::Color(0.2f, 0.3f, 0.4f, 1.0f));

  weapon->Blink(1.0f);
  struct Sample {
    int steps;  // of 0.02 s since the blink
    float level;
  };
  // The quarters of a one-second blink. 0.25 s is 12.5 steps, rounded to 13, and 0.75 s is 37.5,
  // rounded to 38, so the white samples are taken slightly past the peak.
  const Sample samples[] = {{0, 0.0f}, {13, 1.0f}, {25, 0.0f}, {38, 1.0f}, {50, 0.0f}};
  const float tolerance = 0.12f;  // a frame off the peak
  int at = 0;
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.steps);
    // Samples count from the start of the blink, so only the difference is stepped: none for the
    // first, then 13, 12, 13 and 12.
    Step(s.steps - at);
    at = s.steps;
    for (eng::Renderer* r : {body, barrel}) {
      for (size_t m = 0; m < r->MaterialCount(); ++m) {
        const eng::Color c = Emission(r, m);
        EXPECT_NEAR(c.r, s.level, tolerance);
        EXPECT_NEAR(c.g, s.level, tolerance);
        EXPECT_NEAR(c.b, s.level, tolerance);
      }
    }
  }
  // Another 0.2 s past the end: the emission must rest at black, now with a tight tolerance.
  Step(10);
  EXPECT_NEAR(Emission(body, 0).r, 0.0f, 1e-5f);
  EXPECT_NEAR(Emission(spare, 0).b, 0.4f, 1e-5f) << "an inactive part does not blink";
}

TEST_F(WeaponLookTest, TheUpgradeEffectRidesOnTheWeaponUnlessTheWeaponLeftFirst) {
  struct Case {
    const char* what;
    bool hideWeaponFirst;
  };
  const Case cases[] = {{"weapon still shown", false}, {"weapon hidden before the effect loads", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponEntity* weapon = ShowWeapon(1, 0);
    weapon->GetNode().SetPosition({3, 1, 2});
    weapon->GetNode().SetEulerAngles({0, 90, 0});
    weapon->UpgradeAnim();
    // The hide happens before the step in which the effect loads, so by then there is no shown
    // weapon to attach to.
    if (c.hideWeaponFirst) game::EntityExtension::HideEntitySafe(M(), weapon);
    Step();
    std::vector<ParticleEntity*> rings = EffectsNamed(Shown<ParticleEntity>(), "Effect/WeaponUpgrade");
    ASSERT_EQ(rings.size(), 1u);
    ParticleEntity* ring = rings[0];
    EXPECT_NEAR(ring->LifeTime(), game::WeaponUpgradeEffect::kLifeTime, 0.1f);
    fw::Entity* parent = M().GetParentEntity(*ring->Entity());
    if (c.hideWeaponFirst) {
      EXPECT_EQ(parent, nullptr);
    } else {
      EXPECT_EQ(parent, weapon->Entity());
      EXPECT_NEAR(glm::length(ring->GetNode().LocalPosition()), 0.0f, 1e-5f);
      // The weapon is turned by 90 degrees, yet the effect keeps the identity rotation in the
      // world: it takes the weapon's place but not its heading.
      EXPECT_NEAR(eng::Angle(ring->GetNode().Rotation(), eng::IdentityQuat()), 0.0f, 0.01f);
    }
    // Holds in both rows, so the position must survive even when the weapon is gone before the
    // effect appears.
    EXPECT_NEAR(glm::distance(ring->GetNode().Position(), eng::Vec3(3, 1, 2)), 0.0f, 1e-4f);
    M().HideAllLoadedEntities();
    Step();
  }
}

}  // namespace
