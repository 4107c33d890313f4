/*
 * Follows the pop text and pop emoji helpers through their timelines: rise, growth, fade and the
 * final hide. Each test shows one, steps time to chosen moments and reads the node's position and
 * scale or the text's colour. The timelines run on real time, so they go on during a pause, and
 * they must end with the entity because its instance is pooled and shown again.
 */
#include <gtest/gtest.h>

#include "engine/ui/text_mesh.h"
#include "game/entities/particle_entity.h"
#include "game_entity_fixture.h"

namespace {

using namespace game_entity_test;
using game::EntityExtension;

class PopEffectsTest : public GameEntityTest {
 protected:
  eng::TextMesh* TextOf(int id) { return NodeOf(id).GetComponent<eng::TextMesh>(); }
};

TEST_F(PopEffectsTest, APopTextRisesGrowsAndFadesWhileTheGameIsPaused) {
  // Paused for the whole test, so every change seen below has to come from real time.
  Pause();
  const int id = EntityExtension::ShowPopText(M(), {0, 0, 0}, {0, 2, 0}, "$5", 1.0f);
  env.Frames(1);
  ASSERT_TRUE(M().HasEntity(id));
  EXPECT_EQ(TextOf(id)->GetText(), "$5");
  EXPECT_EQ(TextOf(id)->Color().a, 1.0f);

  // At 0.4 s the text is on its way: scale between 0 and 1, height between 0 and the target 2.
  env.RunFor(0.4f);
  eng::Node& node = NodeOf(id);
  EXPECT_GT(node.LocalScale().x, 0.0f);
  EXPECT_LT(node.LocalScale().x, 1.0f);
  EXPECT_GT(node.Position().y, 0.0f);
  EXPECT_LT(node.Position().y, 2.0f);

  // At 1.1 s the move and the growth are complete and the fade is under way, so the alpha lies
  // strictly between 0 and 1.
  env.RunFor(0.7f);
  ASSERT_TRUE(M().HasEntity(id));
  EXPECT_NEAR(node.Position().y, 2.0f, 1e-4f);
  EXPECT_NEAR(node.LocalScale().x, 1.0f, 1e-4f);
  const eng::Color c = TextOf(id)->Color();
  EXPECT_LT(c.a, 1.0f);
  EXPECT_GT(c.a, 0.0f);
  EXPECT_EQ(c.r, 1.0f) << "the fade keeps the colour";

  // At 1.5 s the timeline is over and has hidden the entity.
  env.RunFor(0.4f);
  EXPECT_FALSE(M().HasEntity(id));
}

TEST_F(PopEffectsTest, APopTextHiddenEarlyLeavesItsNextShowAlone) {
  const int first = EntityExtension::ShowPopText(M(), {0, 0, 0}, {0, 2, 0}, "$1", 1.0f);
  env.Frames(1);
  fw::Entity* instance = M().GetEntity(first);
  env.RunFor(0.5f);
  // Hidden halfway, at 0.5 s, so the first timeline still has steps left that could touch the
  // node.
  EntityExtension::HideEntitySafe(M(), first);
  env.Frames(1);

  const int second = EntityExtension::ShowPopText(M(), {0, 0, 0}, {0, 4, 0}, "$2", 1.0f);
  env.Frames(1);
  // Reuse of the instance is what gives the test its meaning: a leftover step of the first text
  // would act on this same node.
  ASSERT_EQ(M().GetEntity(second), instance);
  // Past the end of the first text's timeline: the second one still runs, on its own way.
  env.RunFor(0.9f);
  ASSERT_TRUE(M().HasEntity(second));
  // Only the second text's target of 4 can bring the node above 2, the height where the first
  // would have stopped.
  EXPECT_GT(NodeOf(second).Position().y, 2.0f);
  EXPECT_EQ(TextOf(second)->Color().a, 1.0f) << "the first text's fade must not reach the second";
  env.RunFor(0.6f);
  EXPECT_FALSE(M().HasEntity(second));
}

TEST_F(PopEffectsTest, APopEmojiEndsWithItsTimelineOrItsLifeTimeWhicheverComesFirst) {
  struct Case {
    const char* what;
    bool paused;
    float duration;
    float hidesAfter;
  };
  const Case cases[] = {
      // Paused: the timeline runs on real time, the lifetime does not.
      {"timeline first", true, 0.5f, 0.5f + 0.2f},
      {"lifetime first", false, 3.0f, game::ParticleEntity::kDefaultLifeTime},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one world, so the second has to lift the pause set by the first.
    c.paused ? Pause() : Resume();
    // The name is given without its folder and finds the Effect/Spark template.
    const int id = EntityExtension::ShowPopEmoji(M(), "Spark", {0, 0, 0}, {0, 1, 0}, c.duration);
    env.Frames(1);
    ASSERT_TRUE(M().HasEntity(id));
    EXPECT_LT(NodeOf(id).LocalScale().x, 1.0f);
    // For the first case hidesAfter is 0.7 s, so the emoji is still shown at 0.55 s and gone at
    // 0.85 s.
    env.RunFor(c.hidesAfter - 0.15f);
    EXPECT_TRUE(M().HasEntity(id));
    env.RunFor(0.3f);
    EXPECT_FALSE(M().HasEntity(id));
    env.Frames(1);
  }
}

}  // namespace
