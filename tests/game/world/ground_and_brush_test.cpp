// Ground pieces tile their texture by their size; hole brushes take the stones beneath them out of play.
#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/world/ground_tilling_updater.h"
#include "game/world/hole_brush.h"
#include "game/world/stone.h"
#include "world_fixture.h"

namespace {

using game::GroundTillingUpdater;
using game::HoleBrush;
using game::Stone;
using world_test::WorldTest;

// Piece builds a complete ground node and returns its renderer, through which the tests read
// materials, layers and children. The updater itself is handed back only to a caller that asks for
// it.
class GroundTest : public WorldTest {
 protected:
  // A ground piece of `scale` with `materials` materials, its updater started.
  eng::MeshRenderer* Piece(const eng::Vec3& scale, int materials, GroundTillingUpdater** updater = nullptr,
                           float tiling = 0.4f) {
    eng::Node* node = W().CreateNode("Ground");
    // Kept inactive while the scale, children, materials and updater fields are set, since the
    // updater works from them once it starts.
    node->SetActive(false);
    node->SetLocalScale(scale);
    // The nested child shows whether a layer change spreads downwards, and its sibling "Rock"
    // whether it goes by name.
    node->CreateChild("ShadowTexBG")->CreateChild("Detail");
    node->CreateChild("Rock");
    auto* renderer = node->AddComponent<eng::MeshRenderer>();
    std::vector<std::shared_ptr<eng::Material>> list;
    // Each slot gets a material of its own, so a tint or tiling set on one cannot show up in
    // another.
    for (int i = 0; i < materials; ++i) list.push_back(eng::Material::Create());
    renderer->SetSharedMaterials(list);
    auto* tiller = node->AddComponent<GroundTillingUpdater>();
    tiller->scale = tiling;
    tiller->mixColor = eng::Color(0.9f, 0.8f, 0.6f, 1.0f);
    if (updater) *updater = tiller;
    node->SetActive(true);
    Step();
    return renderer;
  }
};

TEST_F(GroundTest, APieceTilesItsTextureInProportionToItsSizeAndTakesTheMixColour) {
  struct Case {
    eng::Vec3 scale;
    float tiling;
    eng::Vec2 expected;
  };
  // Tiling is x and z of the scale times the factor: 10 * 0.4 = 4 and 5 * 0.4 = 2. The height
  // plays no part, as the last row shows with a y of 3.
  for (const Case& c :
       {Case{{10, 1, 5}, 0.4f, {4, 2}}, Case{{1, 1, 1}, 0.4f, {0.4f, 0.4f}}, Case{{20, 3, 30}, 0.1f, {2, 3}}}) {
    SCOPED_TRACE(testing::Message() << c.scale.x << "," << c.scale.z << " x " << c.tiling);
    // Three materials, so that the third can show where the tinting stops.
    eng::MeshRenderer* renderer = Piece(c.scale, 3, nullptr, c.tiling);
    const eng::Vec2 tiling = renderer->GetMaterial(1)->GetTextureScale("_MainTex");
    EXPECT_NEAR(tiling.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(tiling.y, c.expected.y, 1e-5f);
    EXPECT_EQ(renderer->GetMaterial(0)->GetColor(), eng::Color(0.9f, 0.8f, 0.6f, 1.0f));
    EXPECT_EQ(renderer->GetMaterial(1)->GetColor(), eng::Color(0.9f, 0.8f, 0.6f, 1.0f));
    EXPECT_EQ(renderer->GetMaterial(2)->GetColor(), eng::Color::White()) << "only the first two are tinted";
    EXPECT_EQ(renderer->GetMaterial(0)->GetTextureScale("_MainTex"), eng::Vec2(1.0f)) << "only material 1 tiles";
  }
}

TEST_F(GroundTest, APieceWithASingleMaterialIsLeftUnchanged) {
  // Material 0 is tinted on larger pieces, but with only one material even that must keep its
  // white colour and unit tiling.
  eng::MeshRenderer* renderer = Piece({10, 1, 5}, 1);
  EXPECT_EQ(renderer->GetMaterial(0)->GetColor(), eng::Color::White());
  EXPECT_EQ(renderer->GetMaterial(0)->GetTextureScale("_MainTex"), eng::Vec2(1.0f));
}

TEST_F(GroundTest, APieceIsOnTheGroundLayerAndOnlyItsShadowBackdropChildOnTheShadowLayer) {
  eng::MeshRenderer* renderer = Piece({10, 1, 5}, 2);
  eng::Node& node = renderer->GetNode();
  EXPECT_EQ(node.Layer(), eng::Layers::NameToLayer("Ground"));
  EXPECT_EQ(node.Find("ShadowTexBG")->Layer(), eng::Layers::NameToLayer("ShadowTexBG"));
  EXPECT_EQ(node.Find("ShadowTexBG/Detail")->Layer(), eng::Layers::kDefault) << "not its descendants";
  EXPECT_EQ(node.Find("Rock")->Layer(), eng::Layers::kDefault);
}

// Stones and brush are made under an inactive parent, which the test then activates to enable them
// together. The outcome is read from the stones: Spawned is true for a cleared stone, and its
// collider is then off.
class HoleBrushTest : public WorldTest {
 protected:
  // A stone with a sphere collider of `radius` at `position`.
  Stone* MakeStone(const eng::Vec3& position, float radius, eng::Node* parent) {
    eng::Node* node = W().CreateNode("Stone", parent);
    node->SetPosition(position);
    node->AddComponent<eng::SphereCollider>()->SetRadius(radius);
    // The id is set after the component is added, which is early enough because the parent is
    // still inactive.
    node->AddComponent<Stone>()->mStoneId = 1;
    return node->GetComponent<Stone>();
  }
  HoleBrush* MakeBrush(const eng::Vec3& position, float scale, eng::Node* parent) {
    eng::Node* node = W().CreateNode("HoleBrush", parent);
    node->SetPosition(position);
    // Only x and z carry the brush size; a scale of 4 means a clearing radius of 2.
    node->SetLocalScale(eng::Vec3(scale, 1, scale));
    return node->AddComponent<HoleBrush>();
  }
  // Counts colliders on the stone layer that the sphere touches, even if only their edge reaches
  // in. In the test below the nearest stone left standing, at 2.6 with radius 0.5, comes no closer
  // than 2.1, so a probe of radius 2 misses it.
  size_t Probe(const eng::Vec3& centre, float radius) {
    return eng::PhysicsWorld::Of(W()).OverlapSphere(centre, radius, eng::Layers::Mask({"Stone"})).size();
  }
};

TEST_F(HoleBrushTest, ABrushOfScaleFourClearsEveryStoneReachingWithinTwoUnitsOfItsCentre) {
  struct Case {
    float distance;  // centre to centre, stones of radius 0.5
    bool cleared;
  };
  // The edge of the stone decides, not its centre: 2.4 - 0.5 = 1.9 lies within 2 and is cleared,
  // 2.6 - 0.5 = 2.1 does not and stays.
  const Case cases[] = {{0.0f, true}, {1.0f, true}, {2.4f, true}, {2.6f, false}, {5.0f, false}};
  eng::Node* level = W().CreateNode("Level");
  level->SetActive(false);
  const eng::Vec3 centre(3, 0, 3);
  std::vector<Stone*> stones;
  float angle = 0.0f;
  for (const Case& c : cases) {
    stones.push_back(MakeStone(centre + c.distance * eng::Vec3(std::cos(angle), 0, std::sin(angle)), 0.5f, level));
    // Turns each stone 1.3 radians further round, so they don't line up and the reach is tried in
    // several directions.
    angle += 1.3f;
  }
  HoleBrush* brush = MakeBrush(centre, 4.0f, level);
  // Stones and brush are enabled in the same frame, as when a level is shown.
  level->SetActive(true);
  // Checked before the step: the layer is set on enabling, while the clearing waits for the end of
  // the frame.
  EXPECT_EQ(brush->GetNode().Layer(), eng::Layers::NameToLayer("Brush"));
  Step();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(testing::Message() << "stone at " << cases[i].distance);
    EXPECT_EQ(stones[i]->Spawned(), cases[i].cleared);
    EXPECT_EQ(stones[i]->GetNode().GetComponent<eng::SphereCollider>()->Enabled(), !cases[i].cleared);
  }
  // A vehicle's drum probe passing over the hole finds no stone to break.
  EXPECT_EQ(Probe(centre, 2.0f), 0u);

  // Shown again: stones whole again, then the brush clears the same ones at the end of that frame.
  level->SetActive(false);
  level->SetActive(true);
  // Read between enabling and the next step, the only moment at which the stone under the brush is
  // whole.
  EXPECT_FALSE(stones[0]->Spawned());
  Step();
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(stones[i]->Spawned(), cases[i].cleared);
}

}  // namespace
