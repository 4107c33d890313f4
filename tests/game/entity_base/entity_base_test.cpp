/*
 * Shows and hides entities through EntityExtension and checks ids, asset paths, groups, logic
 * classes and the parameter dictionary passed along with a show. ShowEntity returns an id at once
 * while the entity is still loading, so tests that call it directly choose when frames run; the
 * Show helper is used where the entity is needed right away. A hidden instance can return from the
 * pool under a new id, with the same node and logic object. Several tests therefore hide, run a
 * frame and show the same asset again to see what is carried over.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"
#include "game/entities/particle_entity.h"
#include "game/entities/sample_entity.h"
#include "game_entity_fixture.h"

namespace {

using namespace game_entity_test;
using game::Const;
using game::EntityExtension;
using game::EntityParmsPtr;
using game::NewEntityParms;

// The first ids of the run, taken before any test can take one.
struct FirstIds : ::testing::Environment {
  static inline int first = 0;
  static inline int second = 0;
  // GoogleTest sets up its environments before the first test runs, which is what lets these two
  // calls take the first ids.
  void SetUp() override {
    first = EntityExtension::GenerateEntityId();
    second = EntityExtension::GenerateEntityId();
  }
};
// Registered during static initialisation, before the tests are started. GoogleTest takes
// ownership of the object, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const kFirstIds = ::testing::AddGlobalTestEnvironment(new FirstIds);

TEST(EntityIds, TheRunStartsAtOneAndEveryIdIsNew) {
  EXPECT_EQ(FirstIds::first, 1);
  EXPECT_EQ(FirstIds::second, 2);
  const int next = EntityExtension::GenerateEntityId();
  // Not compared with 3, because tests that ran earlier may have taken ids of their own.
  EXPECT_GT(next, 2);
  EXPECT_EQ(EntityExtension::GenerateEntityId(), next + 1);
}

// Gives the typed ShowEntity a class that compiles, so that the missing registration only comes
// out at run time, as a failure event.
class Unregistered : public game::EntityBase {};

TEST_F(GameEntityTest, ShowsUseTheAssetFolderTheGroupNameAndTheLogicClassName) {
  const int typed =
      EntityExtension::ShowEntity<game::SampleEntity>(M(), "Crate", Const::EntityGroup::Item, NewEntityParms());
  // This overload takes the logic class by name and a load priority, here 5; the typed call above
  // leaves the priority at its default.
  const int named = EntityExtension::ShowEntity(M(), "Effect/Spark", "ParticleEntity", Const::EntityGroup::Effect, 5,
                                                NewEntityParms());
  EXPECT_EQ(named, typed + 1);
  // No frame has run since the show, so the id is known while the entity is not there yet.
  EXPECT_TRUE(M().IsLoadingEntity(typed));
  env.Frames(1);

  fw::Entity* crate = M().GetEntity(typed);
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->EntityAssetName(), "Assets/MainGame/Prefabs/Entity/Crate.prefab");
  EXPECT_EQ(crate->Group()->Name(), "Item");
  EXPECT_NE(LogicOf<game::SampleEntity>(typed), nullptr);
  EXPECT_EQ(M().GetEntity(named)->Group()->Name(), "Effect");
  EXPECT_NE(LogicOf<game::ParticleEntity>(named), nullptr);
  // The higher load priority completes first.
  ASSERT_EQ(env.recorder->successes.size(), 2u);
  EXPECT_EQ(env.recorder->successes[0].entityId, named);
  EXPECT_EQ(env.recorder->successes[0].logicType, "ParticleEntity");
  EXPECT_EQ(env.recorder->successes[1].logicType, "SampleEntity");
  EXPECT_EQ(env.recorder->successes[1].entity, crate);

  // A class nobody registered still gets an id; its show fails.
  const int lost =
      EntityExtension::ShowEntity<Unregistered>(M(), "Crate", Const::EntityGroup::Default, NewEntityParms());
  env.Frames(1);
  ASSERT_EQ(env.recorder->failures.size(), 1u);
  EXPECT_EQ(env.recorder->failures[0].entityId, lost);
  EXPECT_FALSE(M().HasEntity(lost));
}

TEST_F(GameEntityTest, AShowPlacesTheEntityAndItsHideEmptiesTheDictionary) {
  // A key no logic reads rides along until the hide.
  static constexpr game::EntityParm<int> kCustom{"Custom"};
  // The test keeps its own shared pointer, so it can still look into the dictionary after the
  // hide.
  EntityParmsPtr parms = NewEntityParms();
  parms->Set(game::EntityParmKey::position, eng::Vec3(1, 2, 3));
  // The angles are in degrees: a turn of 90 about the y axis swings the node's forward direction
  // onto x, which the check of Forward().x relies on.
  parms->Set(game::EntityParmKey::rotation, eng::Vec3(0, 90, 0));
  parms->Set(game::EntityParmKey::localScale, eng::Vec3(2, 2, 2));
  parms->Set(game::EntityParmKey::layer, std::string("Grind"));
  parms->Set(kCustom, 5);
  const int id = Show<game::SampleEntity>("Crate", Const::EntityGroup::Default, parms);
  auto* logic = LogicOf<game::SampleEntity>(id);
  ASSERT_NE(logic, nullptr);
  eng::Node& node = NodeOf(id);
  EXPECT_EQ(logic->Id(), id);
  EXPECT_EQ(logic->EntityParms(), parms.get());
  EXPECT_NEAR(node.Position().y, 2.0f, 1e-4f);
  EXPECT_NEAR(node.Forward().x, 1.0f, 1e-4f);
  EXPECT_EQ(node.LocalScale(), eng::Vec3(2, 2, 2));
  EXPECT_EQ(node.Layer(), kGrindLayer);
  // The layer is set on the child node as well as on the root.
  EXPECT_EQ(node.Find("Lid")->Layer(), kGrindLayer);

  EntityExtension::HideEntitySafe(M(), id);
  // Emptied by the hide itself, before another frame runs. The test's pointer still holds the
  // dictionary, so code that shares one must not expect its values after a hide.
  EXPECT_TRUE(parms->Empty());
  // The logic object may still be read here because the hidden instance is kept for reuse, not
  // destroyed.
  EXPECT_EQ(logic->EntityParms(), nullptr);
  env.Frames(1);

  // The pooled instance again, with a new id and only a position: the rest stays as the pool left it.
  EntityParmsPtr again = NewEntityParms();
  again->Set(game::EntityParmKey::position, eng::Vec3(0, 0, 0));
  const int second = Show<game::SampleEntity>("Crate", Const::EntityGroup::Default, again);
  // The same logic object proves that the instance was reused; without that the checks on leftover
  // scale and layer would say nothing about the pool.
  ASSERT_EQ(LogicOf<game::SampleEntity>(second), logic);
  EXPECT_EQ(logic->Id(), second);
  EXPECT_NE(second, id);
  EXPECT_EQ(logic->EntityParms(), again.get());
  EXPECT_EQ(node.Position(), eng::Vec3(0, 0, 0));
  EXPECT_EQ(node.LocalScale(), eng::Vec3(2, 2, 2));
  EXPECT_FALSE(again->Has(kCustom));
  // Layers are the exception: a show without "layer" starts on the asset's own, wherever an earlier
  // show put them (a piece of ore sent to the interface's layer must come back where it can be seen).
  EXPECT_EQ(node.Layer(), 0);
  EXPECT_EQ(node.Find("Lid")->Layer(), 0);
}

TEST_F(GameEntityTest, AHideStopsTheAnimationsOnTheEntitysNodes) {
  const int id = Show<game::SampleEntity>("Crate", Const::EntityGroup::Default, NewEntityParms());
  eng::Node& node = NodeOf(id);
  eng::Node* lid = node.Find("Lid");
  eng::TweenManager& tweens = eng::TweenManager::Of(node.GetWorld());
  tweens.Move(&node, eng::Vec3(0, 10, 0), 1.0f);
  tweens.LocalMove(lid, eng::Vec3(0, 5, 0), 1.0f);
  // Stops 0.2 s into animations of 1 s, so the hide meets both of them while they are running.
  env.RunFor(0.2f);
  ASSERT_TRUE(tweens.IsTweening(&node));

  EntityExtension::HideEntitySafe(M(), id);
  EXPECT_FALSE(tweens.IsTweening(&node));
  // The child has its own animation, so stopping only those on the root would not be enough.
  EXPECT_FALSE(tweens.IsTweening(lid));
  env.Frames(1);

  // The pooled instance shown again stays where its new show puts it.
  EntityParmsPtr again = NewEntityParms();
  again->Set(game::EntityParmKey::position, eng::Vec3(4, 0, 0));
  const int second = Show<game::SampleEntity>("Crate", Const::EntityGroup::Default, again);
  ASSERT_EQ(&NodeOf(second), &node);
  const eng::Vec3 lidAt = lid->LocalPosition();
  // Longer than the 0.8 s that was left, so an animation that survived the hide would have moved
  // its node by now.
  env.RunFor(1.0f);
  EXPECT_EQ(node.Position(), eng::Vec3(4, 0, 0));
  EXPECT_EQ(lid->LocalPosition(), lidAt);
}

TEST_F(GameEntityTest, OnShowCallbacksRunOnlyForTheKindTheLogicTakes) {
  struct Case {
    const char* what;
    const char* pfbName;
    bool particle;
    bool entityKind;
    bool runs;
  };
  // Each logic class reads one of the two callback keys: the sample entity takes OnShowEntity and
  // the particle entity OnShowLogic. The two cases that do not match set the other key and must
  // leave it uncalled.
  const Case cases[] = {
      {"sample entity, entity callback", "Crate", false, true, true},
      {"sample entity, logic callback", "Crate", false, false, false},
      {"particle entity, logic callback", "Effect/Spark", true, false, true},
      {"particle entity, entity callback", "Effect/Spark", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Holds only an address, so one variable serves both callbacks: one receives the entity, the
    // other its logic. It stays null when nothing was called.
    const void* seen = nullptr;
    EntityParmsPtr parms = NewEntityParms();
    if (c.entityKind) {
      parms->Set(game::EntityParmKey::OnShowEntity, [&seen](fw::Entity& e) { seen = &e; });
    } else {
      parms->Set(game::EntityParmKey::OnShowLogic, [&seen](game::EntityBase& l) { seen = &l; });
    }
    eng::LogCapture log;
    const int id = c.particle ? Show<game::ParticleEntity>(c.pfbName, Const::EntityGroup::Effect, parms)
                              : Show<game::SampleEntity>(c.pfbName, Const::EntityGroup::Default, parms);
    fw::Entity* entity = M().GetEntity(id);
    ASSERT_NE(entity, nullptr);
    const void* expected = c.entityKind ? static_cast<const void*>(entity) : static_cast<const void*>(entity->Logic());
    EXPECT_EQ(seen, c.runs ? expected : nullptr);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0) << "the other kind is skipped without a message";
    // The callback refers to a local of this round, so the entity is hidden before that local goes
    // out of scope.
    EntityExtension::HideEntitySafe(M(), id);
    env.Frames(1);
  }
}

TEST_F(GameEntityTest, ASampleEntityAttachesItselfToTheAttachToEntity) {
  const int parent = Show<game::SampleEntity>("Crate", Const::EntityGroup::Default, NewEntityParms());
  EntityParmsPtr parms = NewEntityParms();
  // The value is a pointer to an entity, so the parent has to be shown before the child's
  // parameters can be filled in.
  parms->Set(game::EntityParmKey::AttachTo, M().GetEntity(parent));
  // The child sits in another group than its parent, so attaching does not depend on a shared
  // group.
  const int child = Show<game::SampleEntity>("Crate", Const::EntityGroup::Item, parms);
  EXPECT_EQ(M().GetParentEntity(*M().GetEntity(child)), M().GetEntity(parent));

  // Hidden with its parent.
  EntityExtension::HideEntitySafe(M(), parent);
  EXPECT_FALSE(M().HasEntity(child));
}

TEST_F(GameEntityTest, HideEntitySafeHidesWhatIsShownOrLoadingAndIgnoresTheRest) {
  const int shown = Show<game::SampleEntity>("Crate", Const::EntityGroup::Default, NewEntityParms());
  auto* logic = LogicOf<game::SampleEntity>(shown);
  // Called without running a frame, so this entity is still loading when it is hidden.
  const int loading =
      EntityExtension::ShowEntity<game::SampleEntity>(M(), "Crate", Const::EntityGroup::Default, NewEntityParms());
  eng::LogCapture log;
  EntityExtension::HideEntitySafe(M(), loading);
  EXPECT_FALSE(M().IsLoadingEntity(loading));
  EntityExtension::HideEntitySafe(M(), logic);
  EXPECT_FALSE(M().HasEntity(shown));

  // Already gone, never known, or nothing at all: no hide and no complaint.
  EntityExtension::HideEntitySafe(M(), shown);
  // The entity is gone, but its logic object still exists in the pool; the hide has to notice that
  // it is no longer shown.
  EntityExtension::HideEntitySafe(M(), logic);
  EntityExtension::HideEntitySafe(M(), 424242);
  EntityExtension::HideEntitySafe(M(), static_cast<const fw::EntityLogic*>(nullptr));
  // Gives the cancelled load time to finish, in case the hide had not really stopped it.
  env.Frames(2);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning) + log.Count(eng::LogLevel::Error), 0);
  EXPECT_FALSE(M().HasEntity(loading));
  // The one success is the entity shown first; the cancelled load must not report one.
  EXPECT_EQ(env.recorder->successes.size(), 1u);
}

TEST_F(GameEntityTest, HideGroupHidesTheShownEntitiesOfOneGroup) {
  const int effect = Show<game::SampleEntity>("Crate", Const::EntityGroup::Effect, NewEntityParms());
  EntityParmsPtr attached = NewEntityParms();
  attached->Set(game::EntityParmKey::AttachTo, M().GetEntity(effect));
  // Parent and child are both in the group to be hidden, so hiding the parent already takes the
  // child away before its own turn could come.
  const int effectChild = Show<game::SampleEntity>("Crate", Const::EntityGroup::Effect, attached);
  const int item = Show<game::SampleEntity>("Crate", Const::EntityGroup::Item, NewEntityParms());

  for (const char* blank : {"", "  \t"}) {
    SCOPED_TRACE(blank);
    eng::LogCapture log;
    EntityExtension::HideGroup(M(), blank);
    EXPECT_TRUE(log.Contains("Entity Group Is Null Or WhiteSpace", eng::LogLevel::Warning));
    // A blank name must hide nothing: the parent, its child and the item are still there.
    EXPECT_EQ(M().EntityCount(), 3u);
  }

  // A new capture, so the warnings provoked by the blank names are not counted below.
  eng::LogCapture log;
  EntityExtension::HideGroup(M(), "Effect");
  EXPECT_FALSE(M().HasEntity(effect));
  EXPECT_FALSE(M().HasEntity(effectChild));
  EXPECT_TRUE(M().HasEntity(item));
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0) << "an entity hidden with its parent is not hidden twice";
}

}  // namespace
