/*
 * Drives the entity manager through showing, hiding, attaching, pooling and shutdown in a small
 * world that reads prefabs from a temporary folder. A show only starts a load, so the tests step
 * frames before they look an entity up. Results are seen from two sides: the probe logics write
 * their callbacks to a journal, in order, and the recorder keeps the success and failure events
 * from the bus. The journal outlives a single test, so it is cleared before the steps whose
 * callbacks are compared. Tests of pool limits build their own worlds, because group settings are
 * given when the world is built.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/prefab_instantiator.h"
#include "engine/core/log.h"
#include "entity_test_support.h"
#include "probe_logic.h"

namespace {

using namespace entity_test;
using ::testing::ElementsAre;

// The asset name is "Assets/MainGame/" plus the path below the assets root, so these two must
// match the names the fixture passes to WriteEntity.
const std::string kCube = "Assets/MainGame/Prefabs/Entity/Cube.prefab";
const std::string kBall = "Assets/MainGame/Prefabs/Entity/Ball.prefab";

// Hides itself from inside its own show.
class SelfHidingLogic : public ProbeLogic {
 public:
  // The base call comes first so that the journal has the show before the hide. The hide then runs
  // while the manager is still completing the show of this same entity.
  void OnShow(const std::any& userData) override {
    ProbeLogic::OnShow(userData);
    Entity()->Manager()->HideEntity(*Entity());
  }
};

class EntityManagerTest : public ::testing::Test {
 protected:
  // The members, env among them, are built before this body runs. Registering logic classes and
  // writing prefabs this late is enough because nothing is loaded until a test calls ShowEntity.
  EntityManagerTest() {
    Journal().clear();
    RegisterProbes(fw::EntityComponent::LogicRegistry(), fw::EntityComponent::Registry());
    fw::EntityComponent::RegisterEntityLogic<SelfHidingLogic>("SelfHidingLogic");
    assets.WriteEntity("Cube", R"({"name": "Cube", "children": [{"name": "Socket", "position": [0, 1, 0]}]})");
    assets.WriteEntity("Ball", R"({"name": "Ball"})");
  }

  fw::EntityManager& M() { return env.Entities(); }
  // Gives null both for an id that is not shown and for a logic that is not a ProbeLogic, so a
  // test that dereferences the result relies on the entity being shown.
  ProbeLogic* Probe(int id) {
    fw::Entity* e = M().GetEntity(id);
    return e ? dynamic_cast<ProbeLogic*>(e->Logic()) : nullptr;
  }
  // The group must exist, as the lookup is dereferenced unchecked.
  eng::Node* GroupRoot(const char* group) { return M().GetEntityGroup(group)->InstanceRoot(); }
  std::vector<int> SuccessIds() const {
    std::vector<int> ids;
    for (const auto& s : env.recorder->successes) ids.push_back(s.entityId);
    return ids;
  }

  TempAssets assets;
  // Has to follow assets: its initializer needs the folder's root, and being destroyed first it
  // never outlives the files it reads.
  EntityWorld env{assets.Root(), Groups({"Default", "Effect"})};
};

TEST_F(EntityManagerTest, ShowCompletesOnALaterFrameWithInitShowAndASuccessEvent) {
  auto data = std::make_shared<int>(7);
  M().ShowEntity(1, "ProbeLogic", kCube, "Default", 0, data);
  // Until a frame runs, the id counts as loading and not as present; the two states swap when the
  // show completes.
  EXPECT_TRUE(M().IsLoadingEntity(1));
  EXPECT_FALSE(M().HasEntity(1));

  env.Frames(1);
  EXPECT_FALSE(M().IsLoadingEntity(1));
  fw::Entity* e = M().GetEntity(1);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Id(), 1);
  EXPECT_EQ(e->EntityAssetName(), kCube);
  EXPECT_EQ(e->LogicTypeName(), "ProbeLogic");
  EXPECT_EQ(e->Group()->Name(), "Default");
  EXPECT_TRUE(e->GetNode().ActiveInHierarchy());
  EXPECT_EQ(e->GetNode().Parent(), GroupRoot("Default"));
  EXPECT_TRUE(M().IsValidEntity(e));
  EXPECT_THAT(M().GetEntities(kCube), ElementsAre(e));

  ProbeLogic* p = Probe(1);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->Available());
  // Comparing shared pointers compares addresses, so this proves that the very object given to
  // ShowEntity came through, not an equal 7.
  EXPECT_EQ(std::any_cast<std::shared_ptr<int>>(p->lastShowData), data);
  EXPECT_THAT(Journal(), ElementsAre("1 init", "1 show"));

  ASSERT_EQ(env.recorder->successes.size(), 1u);
  const auto& s = env.recorder->successes[0];
  EXPECT_EQ(s.logicType, "ProbeLogic");
  EXPECT_EQ(s.entity, e);
  EXPECT_EQ(s.entityId, 1);
  EXPECT_EQ(std::any_cast<std::shared_ptr<int>>(s.userData), data);
  EXPECT_TRUE(env.recorder->failures.empty());
}

TEST_F(EntityManagerTest, HidingALoadingEntityCancelsItsShow) {
  M().ShowEntity(1, "ProbeLogic", kCube, "Default");
  M().HideEntity(1);
  EXPECT_FALSE(M().IsLoadingEntity(1));
  // More frames than a show needs, so a load that was not really cancelled would have time to turn
  // up.
  env.Frames(3);
  EXPECT_FALSE(M().HasEntity(1));
  EXPECT_TRUE(M().GetAllLoadedEntities().empty());
  EXPECT_TRUE(Journal().empty());
  EXPECT_TRUE(env.recorder->successes.empty());
  EXPECT_TRUE(env.recorder->failures.empty());

  // The id is free again, and the cancelled read does not complete the new show twice.
  M().ShowEntity(1, "ProbeLogic", kCube, "Default");
  // Show, hide and show again without a frame between them leaves a cancelled request and a live
  // one under the same id. Only the live one may complete, hence one success and one show.
  M().HideEntity(1);
  M().ShowEntity(1, "ProbeLogic", kCube, "Default");
  env.Frames(3);
  EXPECT_TRUE(M().HasEntity(1));
  EXPECT_THAT(SuccessIds(), ElementsAre(1));
  EXPECT_EQ(Probe(1)->shows, 1);
}

TEST_F(EntityManagerTest, AHiddenInstanceIsPooledAndShownAgainWithANewId) {
  M().ShowEntity(1, "ProbeLogic", kCube, "Default");
  env.Frames(1);
  fw::Entity* first = M().GetEntity(1);
  ProbeLogic* logic = Probe(1);
  // A Ref turns false once its node is destroyed, which a raw pointer could not tell.
  eng::Ref<eng::Node> node(&first->GetNode());

  M().HideEntity(1);
  // The hide takes effect at once for lookups and callbacks; the pool is looked at only after a
  // frame has run.
  EXPECT_FALSE(M().HasEntity(1));
  EXPECT_FALSE(M().IsValidEntity(first));
  EXPECT_EQ(logic->hides, 1);
  EXPECT_FALSE(logic->Available());
  EXPECT_FALSE(node->ActiveSelf());
  env.Frames(1);
  EXPECT_EQ(M().GetEntityGroup("Default")->PooledCount(kCube), 1u);
  ASSERT_TRUE(node) << "a pooled instance is never destroyed";

  M().ShowEntity(2, "ProbeLogic", kCube, "Default");
  env.Frames(1);
  fw::Entity* second = M().GetEntity(2);
  // The same Entity object comes back under a new id. Code that holds an Entity pointer across a
  // hide may therefore find another entity behind it, and the old id no longer leads there.
  ASSERT_EQ(second, first);
  EXPECT_EQ(second->Id(), 2);
  EXPECT_EQ(M().GetEntity(1), nullptr);
  EXPECT_TRUE(node->ActiveSelf());
  // Init belongs to the instance and show to each use: after two uses the counts are 1 and 2.
  EXPECT_EQ(logic->inits, 1);
  EXPECT_EQ(logic->shows, 2);
  EXPECT_THAT(SuccessIds(), ElementsAre(1, 2));
  EXPECT_EQ(M().GetEntityGroup("Default")->PooledCount(), 0u);
}

TEST_F(EntityManagerTest, PoolsAreKeptPerGroupAndAsset) {
  M().ShowEntity(1, "ProbeLogic", kCube, "Default");
  env.Frames(1);
  fw::Entity* cube = M().GetEntity(1);
  M().HideEntity(1);
  env.Frames(1);

  // With one Cube pooled in Default, id 2 matches the group but not the asset, and id 3 the asset
  // but not the group. Neither may take it; id 4 matches both and does.
  M().ShowEntity(2, "ProbeLogic", kBall, "Default");
  M().ShowEntity(3, "ProbeLogic", kCube, "Effect");
  env.Frames(1);
  EXPECT_NE(M().GetEntity(2), cube);
  EXPECT_NE(M().GetEntity(3), cube);
  M().ShowEntity(4, "ProbeLogic", kCube, "Default");
  env.Frames(1);
  EXPECT_EQ(M().GetEntity(4), cube);
}

TEST_F(EntityManagerTest, AShowThatCannotCompleteFiresAFailureEvent) {
  assets.WriteEntity("Broken", "this is not a prefab");
  assets.WriteEntity("Strange", R"({"name": "Strange", "components": [{"type": "NoSuchComponent"}]})");
  struct Case {
    const char* what;
    std::string asset;
    const char* group;
    const char* logic;
  };
  // Covers failures found in the request itself, such as an unknown group, and ones found in the
  // file's content. All must end in the same event, whatever stage refuses them.
  const std::vector<Case> cases = {
      {"missing file", "Assets/MainGame/Prefabs/Entity/Missing.prefab", "Default", "ProbeLogic"},
      {"asset outside the game's folder", "Assets/Other/Cube.prefab", "Default", "ProbeLogic"},
      {"asset name stepping out", "Assets/MainGame/../Cube.prefab", "Default", "ProbeLogic"},
      {"not a prefab file", "Assets/MainGame/Prefabs/Entity/Broken.prefab", "Default", "ProbeLogic"},
      {"unknown component in the file", "Assets/MainGame/Prefabs/Entity/Strange.prefab", "Default", "ProbeLogic"},
      {"unknown group", kCube, "Nope", "ProbeLogic"},
      {"unknown logic class", kCube, "Default", "NoSuchLogic"},
      {"blank asset name", "", "Default", "ProbeLogic"},
  };
  // Incremented before use, so the cases run as ids 101 to 108 and no case can be disturbed by the
  // id of an earlier one.
  int id = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case so that the size check below means exactly one failure for this show,
    // neither a missing nor a doubled event.
    env.recorder->failures.clear();
    M().ShowEntity(++id, c.logic, c.asset, c.group, 0, std::string(c.what));
    env.Frames(2);
    EXPECT_FALSE(M().IsLoadingEntity(id));
    EXPECT_FALSE(M().HasEntity(id));
    ASSERT_EQ(env.recorder->failures.size(), 1u);
    const auto& f = env.recorder->failures[0];
    EXPECT_EQ(f.entityId, id);
    EXPECT_EQ(f.logicType, c.logic);
    EXPECT_EQ(f.asset, c.asset);
    EXPECT_EQ(f.group, c.group);
    EXPECT_FALSE(f.error.empty());
    // The caller's data is returned with a failure too, so the caller can tell which request went
    // wrong.
    EXPECT_EQ(std::any_cast<std::string>(f.userData), c.what);
  }
  EXPECT_TRUE(env.recorder->successes.empty());
  EXPECT_TRUE(M().GetAllLoadedEntities().empty());
}

TEST_F(EntityManagerTest, AnIdThatIsLoadingOrShownCannotBeShownAgain) {
  eng::LogCapture log;
  M().ShowEntity(1, "ProbeLogic", kCube, "Default");
  M().ShowEntity(1, "ProbeLogic", kBall, "Default");
  // The first refusal is for an id still loading, the second one below for an id already shown.
  // Each logs one error, so the count goes 1, then 2, and the Ball never replaces the Cube.
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
  env.Frames(2);
  M().ShowEntity(1, "ProbeLogic", kBall, "Default");
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 2);
  env.Frames(2);
  EXPECT_EQ(M().GetEntity(1)->EntityAssetName(), kCube);
  EXPECT_EQ(Probe(1)->shows, 1);
  EXPECT_THAT(SuccessIds(), ElementsAre(1));
}

TEST_F(EntityManagerTest, AttachAndDetachMoveTheChildAndTellBothSides) {
  M().ShowEntity(1, "ProbeLogic", kCube, "Default");
  M().ShowEntity(2, "ProbeLogic", kBall, "Effect");
  env.Frames(1);
  fw::Entity* parent = M().GetEntity(1);
  fw::Entity* child = M().GetEntity(2);
  parent->GetNode().SetPosition({10, 0, 0});
  // The child stands 5 left of the parent, at 5 against 10. Attaching keeps its world place, so
  // the offset of -5 is what it carries along: when the parent goes to 20 the child is at 15, and
  // detaching leaves it there.
  child->GetNode().SetPosition({5, 0, 0});
  Journal().clear();

  M().AttachEntity(2, 1, "Socket");
  EXPECT_EQ(child->GetNode().Parent(), parent->GetNode().Find("Socket"));
  EXPECT_NEAR(child->GetNode().Position().x, 5.0f, 1e-4f);
  EXPECT_EQ(M().GetParentEntity(*child), parent);
  EXPECT_THAT(M().GetChildEntities(*parent), ElementsAre(child));
  EXPECT_THAT(Journal(), ElementsAre("2 attach to 1 at Socket", "1 attached 2 at Socket"));

  // Moving with the parent while attached, and keeping the place when let go.
  parent->GetNode().SetPosition({20, 0, 0});
  Journal().clear();
  M().DetachEntity(2);
  // A detached child goes back to the root of its own group, Effect, and not to that of its former
  // parent.
  EXPECT_EQ(child->GetNode().Parent(), GroupRoot("Effect"));
  EXPECT_NEAR(child->GetNode().Position().x, 15.0f, 1e-4f);
  EXPECT_EQ(M().GetParentEntity(*child), nullptr);
  EXPECT_TRUE(M().GetChildEntities(*parent).empty());
  EXPECT_THAT(Journal(), ElementsAre("2 detach from 1", "1 detached 2"));
}

TEST_F(EntityManagerTest, AttachingElsewhereDetachesFromTheFormerParentFirst) {
  M().ShowEntity(1, "ProbeLogic", kCube, "Default");
  M().ShowEntity(2, "ProbeLogic", kCube, "Default");
  M().ShowEntity(3, "ProbeLogic", kBall, "Default");
  env.Frames(1);
  M().AttachEntity(3, 1);
  Journal().clear();
  // Without a node name the child hangs on the entity's own node, which is why the journal names
  // "Cube". The order matters: both sides hear of the old link ending before either hears of the
  // new one.
  M().AttachEntity(3, 2);
  EXPECT_THAT(Journal(),
              ElementsAre("3 detach from 1", "1 detached 3", "3 attach to 2 at Cube", "2 attached 3 at Cube"));
  EXPECT_TRUE(M().GetChildEntities(*M().GetEntity(1)).empty());
  EXPECT_EQ(M().GetEntity(3)->GetNode().Parent(), &M().GetEntity(2)->GetNode());
}

TEST_F(EntityManagerTest, HidingAParentHidesItsAttachedChildrenFirst) {
  M().ShowEntity(1, "ProbeLogic", kCube, "Default");
  M().ShowEntity(3, "ProbeLogic", kBall, "Effect");
  M().ShowEntity(4, "ProbeLogic", kBall, "Effect");
  env.Frames(1);
  M().AttachEntity(3, 1, "Socket");
  // Makes a chain, 4 under 3 under 1, so that hiding 1 has to reach a grandchild.
  M().AttachEntity(4, 3);
  // The nodes are taken now because GetEntity finds none of these ids once the hide is done.
  std::vector<eng::Node*> nodes = {&M().GetEntity(1)->GetNode(), &M().GetEntity(3)->GetNode(),
                                   &M().GetEntity(4)->GetNode()};
  Journal().clear();

  M().HideEntity(1);
  // The hide goes down to the deepest child first. Each child is detached before its own hide, so
  // it returns to its group's root and is not left under a node that is itself being pooled.
  EXPECT_THAT(Journal(), ElementsAre("4 detach from 3", "3 detached 4", "4 hide", "3 detach from 1", "1 detached 3",
                                     "3 hide", "1 hide"));
  EXPECT_TRUE(M().GetAllLoadedEntities().empty());
  EXPECT_EQ(nodes[0]->Parent(), GroupRoot("Default"));
  EXPECT_EQ(nodes[1]->Parent(), GroupRoot("Effect"));
  EXPECT_EQ(nodes[2]->Parent(), GroupRoot("Effect"));
  for (eng::Node* n : nodes) EXPECT_FALSE(n->ActiveSelf());
}

TEST_F(EntityManagerTest, RefusedAttachmentsChangeNothing) {
  M().ShowEntity(1, "ProbeLogic", kCube, "Default");
  M().ShowEntity(2, "ProbeLogic", kCube, "Default");
  M().ShowEntity(3, "ProbeLogic", kBall, "Default");
  env.Frames(1);
  M().AttachEntity(2, 1, "Socket");
  fw::Entity* e1 = M().GetEntity(1);
  fw::Entity* e2 = M().GetEntity(2);
  fw::Entity* e3 = M().GetEntity(3);
  struct Case {
    const char* what;
    std::function<void()> attach;
    fw::Entity* child;
    eng::Node* parentBefore;
  };
  // In the second case Socket belongs to entity 2 while entity 1 is named as parent, so the two
  // disagree. In the third, 2 already hangs under 1, and putting 1 under 2 would close a loop in
  // the node tree.
  const std::vector<Case> cases = {
      {"to itself", [&] { M().AttachEntity(3, 3); }, e3, GroupRoot("Default")},
      {"to a node of another entity", [&] { M().AttachEntity(*e3, *e1, e2->GetNode().Find("Socket")); }, e3,
       GroupRoot("Default")},
      {"under its own child", [&] { M().AttachEntity(1, 2); }, e1, GroupRoot("Default")},
      {"to a missing node", [&] { M().AttachEntity(3, 1, "Nope"); }, e3, GroupRoot("Default")},
      {"to an entity that is not shown", [&] { M().AttachEntity(3, 99); }, e3, GroupRoot("Default")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each case makes the expected count 1 rather than a running total.
    eng::LogCapture log;
    Journal().clear();
    c.attach();
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
    EXPECT_EQ(c.child->GetNode().Parent(), c.parentBefore);
    EXPECT_TRUE(Journal().empty());
  }
  // The one valid attachment, made before the cases, has survived all the refused ones.
  EXPECT_EQ(M().GetParentEntity(*e2), e1);
}

TEST_F(EntityManagerTest, ShownEntitiesUpdateEveryFrameWithGameAndRealTime) {
  M().ShowEntity(1, "ProbeLogic", kCube, "Default");
  env.Frames(1);
  ProbeLogic* p = Probe(1);
  // Drops what was recorded during the frame that completed the show, leaving only the two frames
  // measured here.
  p->elapses.clear();
  p->realElapses.clear();
  env.world.GetTime().SetTimeScale(0.5f);
  env.Frames(1);
  env.world.GetTime().SetTimeScale(0.0f);
  env.Frames(1);
  ASSERT_EQ(p->elapses.size(), 2u);
  // Frames last 0.1 s. At scale 0.5 the game time is 0.05; at scale 0 it is 0, yet the update
  // still runs and gets the full 0.1 as real time.
  EXPECT_NEAR(p->elapses[0], 0.05f, 1e-5f);
  EXPECT_EQ(p->elapses[1], 0.0f);
  EXPECT_NEAR(p->realElapses[1], EntityWorld::kFrame, 1e-5f);

  M().HideEntity(1);
  env.Frames(1);
  // Still two entries: a hidden entity's logic gets no updates while its instance waits in the
  // pool.
  EXPECT_EQ(p->elapses.size(), 2u);
}

TEST_F(EntityManagerTest, OfShowsReadyTogetherTheHigherPriorityCompletesFirst) {
  M().ShowEntity(1, "ProbeLogic", kCube, "Default", 0);
  M().ShowEntity(2, "ProbeLogic", kBall, "Default", 100);
  M().ShowEntity(3, "ProbeLogic", kCube, "Default", 0);
  env.Frames(1);
  // Priority 100 puts 2 in front. Ids 1 and 3 tie at 0 and keep the order in which they were asked
  // for. Each entity finishes both init and show before the next one starts.
  EXPECT_THAT(Journal(), ElementsAre("2 init", "2 show", "1 init", "1 show", "3 init", "3 show"));
}

TEST_F(EntityManagerTest, HideAllCancelsLoadsAndHidesShownEntities) {
  M().ShowEntity(1, "ProbeLogic", kCube, "Default");
  M().ShowEntity(2, "ProbeLogic", kBall, "Effect");
  env.Frames(1);
  M().ShowEntity(3, "ProbeLogic", kCube, "Default");
  // Loading and shown entities are cleared by separate calls: this one cancels 3, the next hides 1
  // and 2. Id 3 therefore never shows up among the successes.
  M().HideAllLoadingEntities();
  M().HideAllLoadedEntities();
  EXPECT_TRUE(M().GetAllLoadingEntityIds().empty());
  EXPECT_TRUE(M().GetAllLoadedEntities().empty());
  env.Frames(2);
  EXPECT_TRUE(M().GetAllLoadedEntities().empty());
  EXPECT_THAT(SuccessIds(), ElementsAre(1, 2));
}

TEST_F(EntityManagerTest, APooledInstanceShownWithAnotherLogicClassGetsThatClass) {
  M().ShowEntity(1, "ProbeLogic", kCube, "Default");
  env.Frames(1);
  fw::Entity* entity = M().GetEntity(1);
  M().HideEntity(1);
  env.Frames(1);
  M().ShowEntity(2, "OtherLogic", kCube, "Default");
  env.Frames(2);
  ASSERT_EQ(M().GetEntity(2), entity);
  EXPECT_EQ(typeid(*entity->Logic()), typeid(OtherLogic));
  // The node and Entity are reused but the logic is a new component, so its init count starts over
  // at 1.
  EXPECT_EQ(Probe(2)->inits, 1);
  // Exactly one logic must remain. If the former one stayed beside the new one, both would sit on
  // the same node.
  EXPECT_EQ(entity->GetNode().GetComponents<fw::EntityLogic>().size(), 1u);
  EXPECT_EQ(env.recorder->successes.back().logicType, "OtherLogic");
}

TEST_F(EntityManagerTest, ALogicPlacedInTheAssetIsUsedWithItsFields) {
  assets.WriteEntity("Labelled",
                     R"({"name": "Labelled", "components": [{"type": "ProbeLogic", "label": "from file"}]})");
  M().ShowEntity(1, "ProbeLogic", "Assets/MainGame/Prefabs/Entity/Labelled.prefab", "Default");
  env.Frames(1);
  ASSERT_NE(Probe(1), nullptr);
  EXPECT_EQ(Probe(1)->label, "from file");
  // The logic from the prefab is taken as it is; a second one added by the show would make this 2
  // and would lack the label.
  EXPECT_EQ(M().GetEntity(1)->GetNode().GetComponents<fw::EntityLogic>().size(), 1u);
}

TEST_F(EntityManagerTest, AnEntityHiddenByItsOwnShowIsReusedLater) {
  M().ShowEntity(1, "SelfHidingLogic", kCube, "Default");
  env.Frames(1);
  EXPECT_FALSE(M().HasEntity(1));
  EXPECT_THAT(Journal(), ElementsAre("1 init", "1 show", "1 hide"));
  // The success event is sent even though the entity was already hidden inside its own show, so a
  // listener cannot count on the entity still being shown.
  EXPECT_THAT(SuccessIds(), ElementsAre(1));
  M().ShowEntity(2, "SelfHidingLogic", kCube, "Default");
  env.Frames(2);
  // Two shows that each hid themselves leave a single instance in the pool.
  EXPECT_EQ(M().GetEntityGroup("Default")->PooledCount(kCube), 1u);
}

TEST_F(EntityManagerTest, AnEntityDestroyedFromOutsideIsLetGo) {
  M().ShowEntity(1, "ProbeLogic", kCube, "Default");
  M().ShowEntity(2, "ProbeLogic", kBall, "Default");
  env.Frames(1);
  M().AttachEntity(2, 1);
  // Goes around the manager, which is not told. Entity 2 is attached below this node and so is
  // destroyed with it.
  env.world.Destroy(&M().GetEntity(1)->GetNode());
  // Capturing starts after the Destroy call, so the warning found below comes from the following
  // frames, when the manager notices the loss.
  eng::LogCapture log;
  env.Frames(2);
  EXPECT_FALSE(M().HasEntity(1));
  EXPECT_FALSE(M().HasEntity(2));
  EXPECT_TRUE(log.Contains("Entity '1' was destroyed while shown; the manager lets it go.", eng::LogLevel::Warning));
  // The manager has to stay usable: the same asset can be shown again after its instance was lost.
  M().ShowEntity(3, "ProbeLogic", kCube, "Default");
  env.Frames(1);
  EXPECT_TRUE(M().HasEntity(3));
}

TEST_F(EntityManagerTest, ShutdownHidesEverythingAndReleasesThePools) {
  M().ShowEntity(1, "ProbeLogic", kCube, "Default");
  M().ShowEntity(2, "ProbeLogic", kBall, "Default");
  env.Frames(1);
  ProbeLogic* shown = Probe(1);
  eng::Ref<eng::Node> pooled(&M().GetEntity(2)->GetNode());
  M().HideEntity(2);
  env.Frames(1);
  // By now there is one entity in each state, 1 shown, 2 pooled and 3 still loading, and Shutdown
  // has to deal with all three.
  M().ShowEntity(3, "ProbeLogic", kCube, "Default");

  M().Shutdown();
  // The probe is read before another frame runs, since its instance may be gone after that.
  EXPECT_EQ(shown->hides, 1);
  EXPECT_TRUE(shown->lastHideWasShutdown);
  EXPECT_EQ(M().LoadingEntityCount(), 0u);
  EXPECT_TRUE(M().GetAllLoadedEntities().empty());
  env.Frames(1);
  EXPECT_FALSE(pooled);
  EXPECT_EQ(M().GetEntityGroup("Default")->PooledCount(), 0u);
}

TEST(EntityGroupPool, CapacityAndExpiryReleasePooledInstances) {
  TempAssets assets;
  assets.WriteEntity("Ball", R"({"name": "Ball"})");
  RegisterProbes(fw::EntityComponent::LogicRegistry(), fw::EntityComponent::Registry());
  fw::EntityGroupSettings small{"Small"};
  small.instanceCapacity = 1;
  fw::EntityGroupSettings brief{"Brief"};
  // An instance may wait 1 s in the pool, and expired ones are looked for at intervals of 0.5 s.
  // Release can thus come up to about 1.5 s after the hide, not exactly at 1 s.
  brief.instanceExpireTime = 1.0f;
  brief.instanceAutoReleaseInterval = 0.5f;
  EntityWorld env(assets.Root(), {small, brief});
  fw::EntityManager& m = env.Entities();

  m.ShowEntity(1, "ProbeLogic", kBall, "Small");
  m.ShowEntity(2, "ProbeLogic", kBall, "Small");
  m.ShowEntity(3, "ProbeLogic", kBall, "Brief");
  env.Frames(1);
  eng::Ref<eng::Node> first(&m.GetEntity(1)->GetNode());
  eng::Ref<eng::Node> second(&m.GetEntity(2)->GetNode());
  eng::Ref<eng::Node> third(&m.GetEntity(3)->GetNode());
  // Small receives two instances for its single place, which forces one out, while Brief has room
  // and loses its instance only through time.
  m.HideAllLoadedEntities();
  env.Frames(1);
  EXPECT_EQ(m.GetEntityGroup("Small")->PooledCount(), 1u);
  EXPECT_FALSE(first) << "a full pool lets its oldest instance go";
  EXPECT_TRUE(second) << "the instance hidden last is kept";
  EXPECT_EQ(m.GetEntityGroup("Brief")->PooledCount(), 1u);

  // Together with the 0.1 s frame above, the third instance has now waited about 0.6 s, less than
  // its 1 s.
  env.RunFor(0.5f);
  EXPECT_TRUE(third) << "not expired yet";
  // Brings the wait to about 1.6 s, beyond the expiry time plus one whole release interval, so the
  // check does not hang on when the interval began.
  env.RunFor(1.0f);
  EXPECT_FALSE(third);
  EXPECT_EQ(m.GetEntityGroup("Brief")->PooledCount(), 0u);
  EXPECT_TRUE(second) << "a group without expiry keeps its instances";
}

// A level pool of one: the level played last is the one a retry shows again, however many levels
// came before it; a pool of none keeps nothing.
TEST(EntityGroupPool, AFullPoolKeepsTheInstancesHiddenLast) {
  struct Case {
    int capacity;
    std::vector<bool> kept;  // of the instances hidden one after another, in that order
  };
  // With capacity 2 and hides in the order 1, 2, 3, the third hide pushes out instance 1, which
  // gives false, true, true. Capacity 0 means that nothing is pooled, not that there is no limit.
  for (const Case& c : {Case{0, {false, false, false}}, Case{1, {false, false, true}}, Case{2, {false, true, true}}}) {
    SCOPED_TRACE(c.capacity);
    TempAssets assets;
    assets.WriteEntity("Ball", R"({"name": "Ball"})");
    RegisterProbes(fw::EntityComponent::LogicRegistry(), fw::EntityComponent::Registry());
    fw::EntityGroupSettings level{"Level"};
    level.instanceCapacity = c.capacity;
    EntityWorld env(assets.Root(), {level});
    fw::EntityManager& m = env.Entities();
    // All three are shown before any is hidden, so they are three separate instances. Hiding one
    // before showing the next would let the pool hand the same instance out again.
    for (int id = 1; id <= 3; ++id) m.ShowEntity(id, "ProbeLogic", kBall, "Level");
    env.Frames(1);
    std::vector<eng::Ref<eng::Node>> nodes;
    for (int id = 1; id <= 3; ++id) {
      ASSERT_TRUE(m.HasEntity(id));
      nodes.emplace_back(&m.GetEntity(id)->GetNode());
    }
    for (int id = 1; id <= 3; ++id) {
      m.HideEntity(id);
      // A frame after each hide lets the pool settle before the next instance arrives, so the
      // order of hiding is clear.
      env.Frames(1);
    }
    env.Frames(1);
    for (size_t i = 0; i < nodes.size(); ++i) EXPECT_EQ(static_cast<bool>(nodes[i]), c.kept[i]) << "instance " << i + 1;
    EXPECT_EQ(m.GetEntityGroup("Level")->PooledCount(), static_cast<size_t>(c.capacity));
  }
}

// A level's parsed file is let go with its last instance, so the next show reads the file again;
// while an instance is still shown or pooled, a new one is built from the parse in hand.
TEST(EntityGroupPool, AParsedAssetIsKeptOnlyWhileAnInstanceOfItLives) {
  // The capacity and keepFirstShown together decide whether the first instance is destroyed, shown
  // or pooled when the file changes; readAgain is what the second show should then do.
  struct Case {
    const char* name;
    int capacity;
    bool keepFirstShown;
    bool readAgain;
  };
  for (const Case& c :
       {Case{"the last instance destroyed", 0, false, true}, Case{"an instance still shown", 0, true, false},
        Case{"an instance still pooled", 1, false, false}}) {
    SCOPED_TRACE(c.name);
    TempAssets assets;
    assets.WriteEntity("Ball", R"({"name": "Ball"})");
    RegisterProbes(fw::EntityComponent::LogicRegistry(), fw::EntityComponent::Registry());
    fw::EntityGroupSettings level{"Level"};
    level.instanceCapacity = c.capacity;
    fw::EntityGroupSettings other{"Other"};
    EntityWorld env(assets.Root(), {level, other});
    fw::EntityManager& m = env.Entities();
    m.ShowEntity(1, "ProbeLogic", kBall, "Level");
    env.Frames(1);
    ASSERT_TRUE(m.HasEntity(1));
    if (!c.keepFirstShown) m.HideEntity(1);
    // Gives a hidden instance, and the parse that goes with it, time to be released before the
    // file is changed.
    env.Frames(3);
    // The added child is a marker: it is in the second entity only if the file was read again
    // after this write.
    assets.WriteEntity("Ball", R"({"name": "Ball", "children": [{"name": "Edited"}]})");
    // Another group, so a pooled instance is not simply taken again.
    m.ShowEntity(2, "ProbeLogic", kBall, "Other");
    env.Frames(3);
    ASSERT_TRUE(m.HasEntity(2));
    // With capacity 0 and the first entity hidden, nothing holds the old parse and Edited is
    // found. With the first one shown or pooled, the old parse is used and the child is absent.
    EXPECT_EQ(m.GetEntity(2)->GetNode().Find("Edited") != nullptr, c.readAgain);
  }
}

TEST(EntityComponentScene, GroupsComeFromTheSceneFile) {
  eng::ComponentRegistry registry;
  fw::EntityComponent::RegisterComponent(registry);
  eng::PrefabInstantiator instantiator(registry);
  eng::World world;

  auto scene = eng::Prefab::Parse(R"({"name": "Framework", "components": [{"type": "EntityComponent", "groups": [
      {"name": "Effect", "capacity": 16, "expireTime": 30, "autoReleaseInterval": 5}, {"name": "Player"}]}]})",
                                  "Start.scene");
  ASSERT_NE(scene, nullptr);
  eng::Node* root = instantiator.Instantiate(*scene, world);
  ASSERT_NE(root, nullptr);
  fw::EntityManager* m = root->GetComponent<fw::EntityComponent>()->Manager();
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->GetAllEntityGroups().size(), 2u);
  const fw::EntityGroup* effect = m->GetEntityGroup("Effect");
  EXPECT_EQ(effect->InstanceCapacity(), 16);
  EXPECT_EQ(effect->InstanceExpireTime(), 30.0f);
  EXPECT_EQ(effect->InstanceAutoReleaseInterval(), 5.0f);
  // Player gives only a name, so the other keys of a group are optional.
  EXPECT_TRUE(m->HasEntityGroup("Player"));
  // Instantiating the scene is enough to make the component reachable through GameEntry.
  EXPECT_EQ(fw::GameEntry::GetComponent<fw::EntityComponent>(), root->GetComponent<fw::EntityComponent>());

  eng::LogCapture log;
  auto bad = eng::Prefab::Parse(R"({"name": "Framework", "components": [{"type": "EntityComponent",
      "groups": [{"capacity": 3}]}]})",
                                "Bad.scene");
  // A group without a name fails the whole scene: the result is null, with an error logged, rather
  // than a root that lacks the group.
  EXPECT_EQ(instantiator.Instantiate(*bad, world), nullptr);
  EXPECT_GE(log.Count(eng::LogLevel::Error), 1);
}

}  // namespace
