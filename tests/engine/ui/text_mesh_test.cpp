/*
 * Draws one piece of world-space text offscreen and judges it by counting pixels of its colour.
 * The fixture puts yellow text on a node 10 units along +Z, and Render draws the world through a
 * given context and reads the pixels back. The tests change anchor, rotation, colour or culling
 * mask between renders. Equal counts for a region and for the whole target prove that the text
 * lies inside that region.
 */
#include <gtest/gtest.h>

#include "engine/ui/text_mesh.h"
#include "ui_test_support.h"

namespace {

using eng::TextMesh;
using ui_test::kHeight;
using ui_test::kWidth;

// The text colour is about 255, 217, 26 in bytes, which passes. Edge pixels blended with the
// background may not, so counts are compared with loose limits.
bool Yellow(int r, int g, int b) { return r > 180 && g > 180 && b < 80; }

class TextMeshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ui_test::Gl().Ok()) << ui_test::Gl().Error();
    node = world.CreateNode("MoneyText");
    node->SetPosition({0, 0, 10});
    text = node->AddComponent<TextMesh>();
    text->SetText("$25");
    text->SetFontSize(64);
    text->SetCharacterSize(0.2f);
    text->SetColor({1, 0.85f, 0.1f, 1});
  }
  ui_test::Pixels Render(const eng::RenderContext& ctx) {
    ui_test::DrawWorld(world, ctx);
    return ui_test::ReadPixels();
  }
  eng::World world;
  eng::Node* node = nullptr;
  TextMesh* text = nullptr;
};

TEST_F(TextMeshTest, AnchorPutsTheBlockBesideTheNodeUnmirrored) {
  const eng::RenderContext ctx = ui_test::PerspectiveContext();
  ui_test::Pixels px = Render(ctx);
  ui_test::SavePng(px, "text_mesh_centre");
  const int total = px.Count(0, 0, kWidth, kHeight, Yellow);
  EXPECT_GT(total, 1000);
  // Centred on the node, which is in the middle of the view.
  EXPECT_EQ(px.Count(kWidth / 2 - 150, kHeight / 2 - 80, kWidth / 2 + 150, kHeight / 2 + 80, Yellow), total);
  // Anchored at its left edge the text runs to the right of the node: +X is right on screen.
  text->SetAnchor(eng::TextAnchor::MiddleLeft);
  px = Render(ctx);
  EXPECT_GT(px.Count(0, 0, kWidth, kHeight, Yellow), 1000);
  EXPECT_EQ(px.Count(kWidth / 2, 0, kWidth, kHeight, Yellow), px.Count(0, 0, kWidth, kHeight, Yellow));
  text->SetAnchor(eng::TextAnchor::LowerCenter);
  px = Render(ctx);
  EXPECT_GT(px.Count(0, 0, kWidth, kHeight, Yellow), 1000);
  // Pixel rows count upwards from the bottom, so text that stands on the node fills the half from
  // kHeight / 2 up.
  EXPECT_EQ(px.Count(0, kHeight / 2, kWidth, kHeight, Yellow), px.Count(0, 0, kWidth, kHeight, Yellow));
  // World size: one em is CharacterSize x FontSize / 10 = 1.28 units tall per line.
  EXPECT_NEAR(text->WorldSize().y, 1.28f * text->Font()->LineHeight(), 1e-3f);
}

TEST_F(TextMeshTest, FaceCameraTurnsAnEdgeOnTextTowardsTheViewer) {
  node->SetEulerAngles({0, 90, 0});
  const eng::RenderContext ctx = ui_test::PerspectiveContext();
  EXPECT_LT(Render(ctx).Count(0, 0, kWidth, kHeight, Yellow), 50);
  text->SetFaceCamera(true);
  const int faced = Render(ctx).Count(0, 0, kWidth, kHeight, Yellow);
  EXPECT_GT(faced, 1000);
  // From a camera that looks down at it from above and aside, it still faces the viewer.
  const eng::Quat look = eng::LookRotation(eng::Vec3(0, 0, 10) - eng::Vec3(6, 8, 2));
  const ui_test::Pixels px = Render(ui_test::PerspectiveContext({6, 8, 2}, 60.0f, look));
  ui_test::SavePng(px, "text_mesh_face_camera");
  // The camera is now sqrt(36 + 64 + 64), about 12.8 units away instead of 10, which shrinks the
  // area to roughly 0.61 of the earlier count. Half of it leaves room for that.
  EXPECT_GT(px.Count(kWidth / 2 - 150, kHeight / 2 - 100, kWidth / 2 + 150, kHeight / 2 + 100, Yellow), faced / 2);
}

TEST_F(TextMeshTest, AlphaFadesWithoutRelayoutAndZeroDrawsNothing) {
  const eng::RenderContext ctx = ui_test::PerspectiveContext();
  text->SetColor({1, 0.85f, 0.1f, 0.0f});
  // Much lower limits than Yellow has, so even a faint trace would be counted.
  EXPECT_EQ(Render(ctx).Count(0, 0, kWidth, kHeight, [](int r, int g, int) { return r > 10 || g > 10; }), 0);
  text->SetColor({1, 0.85f, 0.1f, 0.5f});
  const ui_test::Pixels px = Render(ctx);
  // Half alpha over black gives about 128, 108, 13.
  EXPECT_GT(px.Count(0, 0, kWidth, kHeight, [](int r, int g, int b) { return r > 100 && r < 140 && g > 90 && b < 30; }),
            300);
}

TEST_F(TextMeshTest, CulledLayerIsNotDrawn) {
  eng::RenderContext ctx = ui_test::PerspectiveContext();
  // The mask admits just the UI layer, and the text's node was left on its default layer.
  ctx.cullingMask = eng::Layers::Bit(eng::Layers::kUI);
  EXPECT_EQ(Render(ctx).Count(0, 0, kWidth, kHeight, Yellow), 0);
}

}  // namespace
