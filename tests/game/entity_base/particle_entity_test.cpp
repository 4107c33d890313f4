/*
 * Runs a ParticleEntity in the test world and checks when it hides itself and how it is drawn. The
 * tests show the same spark effect through the fixture, move game time on in measured steps and
 * ask the entity manager whether the entity is still there. The last test reads the shown node and
 * its child directly.
 */
#include <gtest/gtest.h>

#include <optional>

#include "game/entities/particle_entity.h"
#include "game_entity_fixture.h"

namespace {

using namespace game_entity_test;
using game::Const;
using game::EntityExtension;
using game::NewEntityParms;
using game::ParticleEntity;

class ParticleEntityTest : public GameEntityTest {
 protected:
  // Without a value the key is left out of the parameters altogether, which is how the default
  // lifetime gets tested.
  int ShowSpark(std::optional<double> lifeTime = std::nullopt) {
    auto parms = NewEntityParms();
    if (lifeTime) parms->Set(game::EntityParmKey::LifeTime, *lifeTime);
    return Show<ParticleEntity>("Effect/Spark", Const::EntityGroup::Effect, parms);
  }
};

TEST_F(ParticleEntityTest, HidesItselfWhenItsLifeTimeHasPassedInGameTime) {
  struct Case {
    const char* what;
    std::optional<double> lifeTime;  // the key takes it as its float
    float hidesAfter;                // 0: stays
  };
  // One pooled instance serves every case, so the default case after the "stays" ones also shows that
  // each show starts from the default again.
  const Case cases[] = {
      {"LifeTime 3", 3.0f, 3.0f},
      {"LifeTime written as a double", 1.5, 1.5f},
      {"LifeTime 0", 0.0f, 0.0f},
      {"negative LifeTime", -1.0f, 0.0f},
      {"no LifeTime", std::nullopt, ParticleEntity::kDefaultLifeTime},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int id = ShowSpark(c.lifeTime);
    ASSERT_TRUE(M().HasEntity(id));
    // An entity that stays has to be hidden by hand, or the next case could not reuse its
    // instance.
    if (c.hidesAfter <= 0.0f) {
      env.RunFor(5.0f);
      EXPECT_TRUE(M().HasEntity(id));
      EntityExtension::HideEntitySafe(M(), id);
    } else {
      // Checks both sides of the moment: a lifetime of 1.5 must still show at 1.35 s and be gone
      // at 1.65 s.
      env.RunFor(c.hidesAfter - 0.15f);
      EXPECT_TRUE(M().HasEntity(id));
      env.RunFor(0.3f);
      EXPECT_FALSE(M().HasEntity(id));
    }
    env.Frames(1);
  }
  // A count of one shows that the five cases shared a single instance.
  EXPECT_EQ(M().GetEntityGroup("Effect")->PooledCount(), 1u);
}

TEST_F(ParticleEntityTest, ItsLifeTimeWaitsWhileTheGameIsPaused) {
  const int id = ShowSpark(1.0f);
  Pause();
  env.RunFor(5.0f);
  EXPECT_TRUE(M().HasEntity(id));
  Resume();
  // The five paused seconds must not count: of the 1 s lifetime, 0.85 s has passed here and 1.15 s
  // after the next run.
  env.RunFor(0.85f);
  EXPECT_TRUE(M().HasEntity(id));
  env.RunFor(0.3f);
  EXPECT_FALSE(M().HasEntity(id));
}

TEST_F(ParticleEntityTest, ItPlaysOnTheEffectsLayerWithTheRequestedSortingOrder) {
  auto parms = NewEntityParms();
  // The requested layer must lose: the node and its child are expected on TransparentFX all the
  // same.
  parms->Set(game::EntityParmKey::layer, std::string("Grind"));
  parms->Set(game::EntityParmKey::SortLayer, 7);
  const int id = Show<ParticleEntity>("Effect/Spark", Const::EntityGroup::Effect, parms);
  eng::Node& node = NodeOf(id);
  const int fx = eng::Layers::NameToLayer("TransparentFX");
  EXPECT_EQ(node.Layer(), fx);
  eng::Node* trail = node.Find("Trail");
  EXPECT_EQ(trail->Layer(), fx);
  EXPECT_EQ(node.GetComponent<eng::ParticleSystem>()->SortingOrder(), 7);
  EXPECT_EQ(trail->GetComponent<eng::ParticleSystem>()->SortingOrder(), 7) << "inactive systems too";
  EXPECT_TRUE(node.GetComponent<eng::ParticleSystem>()->IsPlaying());
}

}  // namespace
