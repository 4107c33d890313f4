// Ore fragments: waiting, loose and collected, the drum's pop and the collection cool-down.
#include <gtest/gtest.h>

#include <optional>

#include "engine/physics/capsule_collider.h"
#include "game/world/stone_frag_entity.h"
#include "world_fixture.h"

namespace {

using game::EntityParmKey;
using game::EntityParmsPtr;
using game::NewEntityParms;
using game::StoneFragEntity;
using world_test::WorldTest;

// Follows one ore fragment through its states, with each test showing it through the entity
// services and then driving it by drum contact, direct calls or elapsed game time. The states are
// read from the fragment's body, collider and collected mark, so the tests check physical set-up
// as well as flags. Everything moves in fixed 0.02 s frames, which lets the timing tests land on
// exact frame counts.
class StoneFragTest : public WorldTest {
 protected:
  // The stone row and position are written over whatever the caller put in `parms`; other keys
  // pass through. One frame runs before the lookup, and the result is null when no entity with
  // this logic class is there, so callers assert on it first.
  StoneFragEntity* ShowFrag(EntityParmsPtr parms = NewEntityParms(), const eng::Vec3& at = eng::Vec3(0, 5, 0)) {
    parms->Set(EntityParmKey::StoneData, RowOf<game::StoneTable>(1));
    parms->Set(EntityParmKey::position, at);
    const int id = game::EntityExtension::ShowEntity<StoneFragEntity>(M(), "Frag_Gold", game::Const::EntityGroup::Item,
                                                                      std::move(parms));
    Step();
    return LogicOf<StoneFragEntity>(id);
  }
  // A kinematic body with a capsule, tagged as given, on the Grind layer.
  eng::Node* Drum(const char* tag, const eng::Vec3& at) {
    eng::Node* node = W().CreateNode("StoneCracker");
    node->SetTag(tag);
    node->SetLayer(eng::Layers::NameToLayer("Grind"));
    node->SetPosition(at);
    node->AddComponent<eng::RigidBody>()->SetIsKinematic(true);
    node->AddComponent<eng::CapsuleCollider>()->SetIsTrigger(true);
    return node;
  }
  // A collected fragment is kinematic with a trigger collider too; the enabled collider and the
  // missing collected mark are what tell waiting apart from it.
  static bool IsWaiting(const StoneFragEntity& f) {
    return f.rbody->IsKinematic() && f.boxCollider->IsTrigger() && f.boxCollider->Enabled() && !f.IsCollected();
  }
};

TEST_F(StoneFragTest, ADrumStayingInAWaitingFragmentPopsItOnceAndOnlyADrumDoes) {
  StoneFragEntity* frag = ShowFrag();
  ASSERT_NE(frag, nullptr);
  ASSERT_TRUE(IsWaiting(*frag));

  eng::Node* stranger = Drum("Untagged", eng::Vec3(0, 5, 0));
  Step(3);
  EXPECT_TRUE(IsWaiting(*frag)) << "only a collider tagged Grind pops a fragment";
  W().Destroy(stranger);
  Step();

  eng::Node* drum = Drum("Grind", eng::Vec3(0, 5, 0));
  Step();
  EXPECT_FALSE(frag->rbody->IsKinematic());
  EXPECT_FALSE(frag->boxCollider->IsTrigger());
  const float popped = frag->activeTime;
  const float up = frag->rbody->Velocity().y;
  // The margin of 0.5 is on the lower side only: a pop may read slightly under 4 after the frame
  // has run, but not over 6.
  EXPECT_GT(up, 4.0f - 0.5f);
  EXPECT_LE(up, 6.0f);
  EXPECT_NEAR(frag->rbody->Velocity().x, 0.0f, 1e-4f);

  // The drum follows the loose fragment: further contact does nothing.
  for (int i = 0; i < 5; ++i) {
    // Moving the drum along keeps the two overlapping. A second pop would stamp a later game time
    // into `activeTime`, which the check after the loop would catch.
    drum->SetPosition(frag->GetNode().Position());
    Step();
  }
  EXPECT_FLOAT_EQ(frag->activeTime, popped);
}

TEST_F(StoneFragTest, ALooseFragmentIsCollectableOneSecondOfGameTimeAfterItPopsAndNeverWhileWaitingOrCarried) {
  StoneFragEntity* frag = ShowFrag();
  ASSERT_NE(frag, nullptr);
  RunFor(2.0f);
  EXPECT_FALSE(frag->CheckCollectable()) << "waiting, however long";

  Drum("Grind", frag->GetNode().Position());
  Step();
  ASSERT_FALSE(frag->rbody->IsKinematic());
  const float popped = frag->activeTime;
  EXPECT_FLOAT_EQ(popped, GameTime());

  // 0.98 / 0.02 gives 49 frames, one short of the full second.
  RunFor(0.98f);
  EXPECT_FALSE(frag->CheckCollectable()) << GameTime() - popped;
  // Paused game time does not count.
  W().GetTime().SetTimeScale(0.0f);
  RunFor(1.0f);
  EXPECT_FALSE(frag->CheckCollectable());
  W().GetTime().SetTimeScale(1.0f);
  // The 50 paused frames added nothing, so this is the 50th counted frame and brings the elapsed
  // time to 1.00 s.
  Step();
  EXPECT_TRUE(frag->CheckCollectable()) << GameTime() - popped;

  // The cool-down has already passed here, so the refusal that follows comes from being collected
  // and not from time.
  frag->OnCollected();
  EXPECT_FALSE(frag->CheckCollectable()) << "carried";
}

TEST_F(StoneFragTest, ACollectedFragmentHasItsColliderOffAndDroppingItTurnsItOnAtItsStoneScale) {
  StoneFragEntity* frag = ShowFrag();
  ASSERT_NE(frag, nullptr);
  // Differs from the 0.5 FragSize of stone row 1, so the scale check after the drop can only pass
  // if ActiveFrag sets it.
  frag->GetNode().SetLocalScale(eng::Vec3(0.2f));  // a carriage slot
  frag->OnCollected();
  EXPECT_TRUE(frag->IsCollected());
  EXPECT_TRUE(frag->rbody->IsKinematic());
  EXPECT_TRUE(frag->boxCollider->IsTrigger());
  EXPECT_FALSE(frag->boxCollider->Enabled());

  frag->ActiveFrag(eng::Vec3(1, 5, 0));
  EXPECT_TRUE(frag->boxCollider->Enabled());
  EXPECT_FALSE(frag->boxCollider->IsTrigger());
  EXPECT_FALSE(frag->rbody->IsKinematic());
  EXPECT_EQ(frag->GetNode().LocalScale(), eng::Vec3(0.5f));
  // Read before another frame runs, so the launch velocity can be compared exactly.
  EXPECT_EQ(frag->rbody->Velocity(), eng::Vec3(1, 5, 0));
  // Knocked-off ore keeps its collected mark: debris that no vehicle collects again.
  EXPECT_TRUE(frag->IsCollected());
  // 75 frames, well past the one-second cool-down, which leaves the collected mark as the reason
  // for the refusal.
  RunFor(1.5f);
  EXPECT_FALSE(frag->CheckCollectable());
}

TEST_F(StoneFragTest, AnExplosionLoosensAFragmentFromAnyStateAndKeepsItsScale) {
  StoneFragEntity* frag = ShowFrag();
  ASSERT_NE(frag, nullptr);
  frag->GetNode().SetLocalScale(eng::Vec3(0.2f));
  frag->OnCollected();
  // Unlike ActiveFrag, this clears the collected mark and leaves the slot's 0.2 scale alone.
  frag->ExplosionForce(eng::Vec3(0, 0, 3));
  EXPECT_FALSE(frag->IsCollected());
  EXPECT_TRUE(frag->boxCollider->Enabled());
  EXPECT_FALSE(frag->boxCollider->IsTrigger());
  EXPECT_FALSE(frag->rbody->IsKinematic());
  EXPECT_EQ(frag->rbody->Velocity(), eng::Vec3(0, 0, 3));
  EXPECT_EQ(frag->GetNode().LocalScale(), eng::Vec3(0.2f));
}

TEST_F(StoneFragTest, AShowStartsWaitingOrCollectedAndRunsItsAfterShowCallback) {
  struct Case {
    const char* what;
    std::optional<bool> isCollected;
    bool collected;
  };
  // The empty optional leaves the key unset, which checks the default separately from an explicit
  // false.
  for (const Case& c : {Case{"no key", std::nullopt, false}, Case{"false", false, false}, Case{"true", true, true}}) {
    SCOPED_TRACE(c.what);
    EntityParmsPtr parms = NewEntityParms();
    if (c.isCollected) parms->Set(EntityParmKey::IsCollected, *c.isCollected);
    StoneFragEntity* seen = nullptr;
    bool collectedWhenSeen = false;
    // Captures this iteration's locals by reference, so it has to run before the iteration ends;
    // the check on `seen` relies on it having run inside ShowFrag.
    parms->Set(EntityParmKey::OnAfterShowFrag, [&](StoneFragEntity& logic) {
      seen = &logic;
      collectedWhenSeen = logic.IsCollected();
    });
    StoneFragEntity* frag = ShowFrag(parms);
    ASSERT_NE(frag, nullptr);
    EXPECT_EQ(seen, frag);
    EXPECT_EQ(collectedWhenSeen, c.collected) << "the callback runs after the fragment's own set-up";
    EXPECT_EQ(frag->IsCollected(), c.collected);
    EXPECT_EQ(frag->boxCollider->Enabled(), !c.collected);
    EXPECT_TRUE(frag->rbody->IsKinematic());
    EXPECT_FLOAT_EQ(frag->StoneHardness(), 0.75f);
    EXPECT_EQ(frag->RewardCoins(), 1);
    game::EntityExtension::HideEntitySafe(M(), frag);
    Step();
  }
}

TEST_F(StoneFragTest, APooledFragmentShownAgainWaitsAgain) {
  StoneFragEntity* frag = ShowFrag();
  ASSERT_NE(frag, nullptr);
  // Leaves the fragment loose and moving, so the second show has a changed body, collider and
  // velocity to reset.
  frag->ActiveFrag(eng::Vec3(0, 5, 0));
  game::EntityExtension::HideEntitySafe(M(), frag);
  Step();
  StoneFragEntity* again = ShowFrag();
  // Without the same instance, the checks below would pass on a fresh fragment and prove nothing
  // about reuse.
  ASSERT_EQ(again, frag) << "the pool hands out the same instance";
  EXPECT_TRUE(IsWaiting(*again));
  EXPECT_EQ(again->rbody->Velocity(), eng::Vec3(0.0f));
}

}  // namespace
