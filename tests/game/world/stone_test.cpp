// Stones break into waiting fragments inside their volume, once per enabling of their node.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"
#include "game/world/stone.h"
#include "game/world/stone_frag_entity.h"
#include "game/world/stones_creator.h"
#include "world_fixture.h"

namespace {

using game::Stone;
using game::StoneFragEntity;
using world_test::WorldTest;

class StoneTest : public WorldTest {
 protected:
  // A stone of `stoneId` at `position`, scaled uniformly by `scale`, started.
  Stone* MakeStone(int stoneId, const eng::Vec3& position, float scale, eng::Node* parent = nullptr) {
    eng::Node* node = Box("Stone", position, parent);
    node->SetLocalScale(eng::Vec3(scale));
    // A descendant for the tests that follow layers and renderers down the stone's subtree.
    node->CreateChild("Cap");
    auto* stone = node->AddComponent<Stone>();
    // The id is set after the component is added but before the frame that starts the stone, so
    // the row lookup finds it.
    stone->mStoneId = stoneId;
    Step();
    return stone;
  }
  // Stones found by a vehicle's probe around `centre`.
  size_t Probe(const eng::Vec3& centre, float radius) {
    // Box leaves its node on the Default layer, so a hit here also shows that the stone moved
    // itself to the Stone layer.
    return eng::PhysicsWorld::Of(W()).OverlapSphere(centre, radius, eng::Layers::Mask({"Stone"})).size();
  }
};

TEST_F(StoneTest, BreaksIntoItsFragmentCountOfWaitingFragmentsInsideItsVolume) {
  const eng::Vec3 centre(4, 1, -2);
  Stone* stone = MakeStone(1, centre, 3.0f);
  ASSERT_NE(stone->StoneData(), nullptr);
  EXPECT_EQ(Probe(centre, 0.1f), 1u) << "a whole stone is on the probe layer";

  stone->SpawnFragments();
  // The broken mark and the disabled collider are checked before a frame runs, as both take effect
  // within the call. The fragments are looked for after one.
  EXPECT_TRUE(stone->Spawned());
  EXPECT_EQ(Probe(centre, 0.1f), 0u) << "a broken stone's collider is off";
  Step();

  const std::vector<StoneFragEntity*> frags = Shown<StoneFragEntity>();
  ASSERT_EQ(frags.size(), 10u);
  for (StoneFragEntity* frag : frags) {
    // The offset from the centre is limited to m = (3 - 0.5) / 2 on each side, which keeps the
    // whole fragment within the stone's faces.
    const eng::Vec3 d = frag->GetNode().Position() - centre;
    // Scale 3, fragment size 0.5: m = 1.25.
    EXPECT_LE(std::abs(d.x), 1.25f + 1e-4f);
    EXPECT_LE(std::abs(d.z), 1.25f + 1e-4f);
    // The lowest height is half a fragment, 0.5 / 2, above the centre, so fragments fill only the
    // upper half of the stone.
    EXPECT_GE(d.y, 0.25f - 1e-4f);
    EXPECT_LE(d.y, 1.25f + 1e-4f);
    EXPECT_EQ(frag->GetNode().LocalScale(), eng::Vec3(0.5f));
    EXPECT_EQ(frag->stoneData, RowOf<game::StoneTable>(1));
    EXPECT_EQ(frag->GetNode().GetComponent<fw::Entity>()->Group()->Name(), "Item");
    // Waiting: still and intangible.
    EXPECT_TRUE(frag->rbody->IsKinematic());
    EXPECT_TRUE(frag->boxCollider->IsTrigger());
    EXPECT_TRUE(frag->boxCollider->Enabled());
    EXPECT_FALSE(frag->IsCollected());
  }
}

TEST_F(StoneTest, AFragmentBiggerThanItsStoneSitsAtTheCentre) {
  const eng::Vec3 centre(0, 0, 0);
  // Here (0.2 - 0.35) / 2 is negative, so there is no room to scatter. All three fragments land on
  // one point, raised by half their size, 0.35 / 2 = 0.175.
  Stone* stone = MakeStone(2, centre, 0.2f);  // fragment size 0.35
  stone->SpawnFragments();
  Step();
  const std::vector<StoneFragEntity*> frags = Shown<StoneFragEntity>();
  ASSERT_EQ(frags.size(), 3u);
  for (StoneFragEntity* frag : frags) {
    EXPECT_NEAR(glm::distance(frag->GetNode().Position(), eng::Vec3(0, 0.175f, 0)), 0.0f, 1e-4f);
  }
}

TEST_F(StoneTest, ABrokenStoneIsWholeAgainWhenItsNodeIsEnabledAgain) {
  Stone* stone = MakeStone(1, eng::Vec3(0), 1.0f);
  // The renderer sits on a child, so hiding and showing must reach below the stone's own node.
  auto* boulder = stone->GetNode().Find("Cap")->AddComponent<eng::MeshRenderer>();
  stone->SpawnFragments();
  ASSERT_TRUE(stone->Spawned());
  EXPECT_FALSE(boulder->Enabled()) << "a broken stone shows only its ore";
  stone->GetNode().SetActive(false);
  // No frame runs after this, so the stone must be restored by the enabling itself.
  stone->GetNode().SetActive(true);
  EXPECT_FALSE(stone->Spawned());
  EXPECT_TRUE(stone->GetNode().GetComponent<eng::BoxCollider>()->Enabled());
  EXPECT_EQ(Probe(eng::Vec3(0), 0.1f), 1u);
  EXPECT_TRUE(boulder->Enabled());
}

TEST_F(StoneTest, StonesAndStoneGroupsPutTheirWholeSubtreeOnTheStoneLayer) {
  const int stoneLayer = eng::Layers::NameToLayer("Stone");
  eng::Node* group = W().CreateNode("Field");
  // Inactive while it is put together, so the group's layer change is seen to come from the
  // enabling below.
  group->SetActive(false);
  eng::Node* marker = group->CreateChild("Marker");
  group->AddComponent<game::StonesCreator>();
  // Not a child of the group, so its layers are its own doing.
  Stone* stone = MakeStone(1, eng::Vec3(0), 1.0f);
  group->SetActive(true);
  EXPECT_EQ(group->Layer(), stoneLayer);
  EXPECT_EQ(marker->Layer(), stoneLayer);
  EXPECT_EQ(stone->GetNode().Layer(), stoneLayer);
  EXPECT_EQ(stone->GetNode().Find("Cap")->Layer(), stoneLayer);
}

TEST_F(StoneTest, AStoneOfAKindTheTableDoesNotHaveIsLoggedAndLeftOutOfTheLevel) {
  eng::LogCapture log;
  Stone* stone = MakeStone(99, eng::Vec3(0), 1.0f);
  EXPECT_TRUE(log.Contains("no row 99", eng::LogLevel::Warning));
  EXPECT_FALSE(stone->GetNode().ActiveSelf());
  EXPECT_EQ(Probe(eng::Vec3(0), 0.1f), 0u);
  // A direct call on the disabled stone must still produce no fragments, even though it has no row
  // to read a template or count from.
  stone->SpawnFragments();
  Step();
  EXPECT_TRUE(Shown<StoneFragEntity>().empty());
}

TEST_F(StoneTest, AStoneWhoseFragmentTemplateIsMissingBreaksIntoNothingAndTheTemplateIsNamed) {
  eng::LogCapture log;
  // Row 3 names Frag_Lost, for which the fixture writes no template.
  Stone* stone = MakeStone(3, eng::Vec3(0), 1.0f);
  stone->SpawnFragments();
  Step(3);
  // The stone still counts as broken although none of its two fragments could be shown.
  EXPECT_TRUE(stone->Spawned());
  EXPECT_TRUE(Shown<StoneFragEntity>().empty());
  EXPECT_TRUE(log.Contains("Frag_Lost", eng::LogLevel::Error));
}

}  // namespace
