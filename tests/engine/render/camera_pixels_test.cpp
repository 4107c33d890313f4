// What a camera puts into the window, read back as pixels.
#include <gtest/gtest.h>

#include "engine/render/light.h"
#include "engine/render/render_system.h"
#include "render_fixture.h"

namespace {

using render_test::Describe;
using render_test::kClear;
using render_test::NearColor;

// Each test builds its scene, steps the world so that a frame is drawn, and only then reads
// pixels. Changes made after a Step show up in the window only after the next one.
class CameraPixels : public render_test::RenderTest {
 protected:
  // The angles are in degrees. With all of them zero the light shines the way an unrotated camera
  // looks, along +Z, and so falls on the faces turned towards that camera.
  eng::Light* MakeLight(const eng::Vec3& euler) {
    eng::Node* node = world_.CreateNode("Light");
    node->SetEulerAngles(euler);
    return node->AddComponent<eng::Light>();
  }
};

TEST_F(CameraPixels, LitRedCubeFillsTheCentreAndLeavesTheCorners) {
  MakeCamera();
  MakeLight({0.0f, 0.0f, 0.0f});
  MakeBox({0, 0, 0}, Lit(eng::Color::Red()));
  world_.Step(0.02f);
  Shot("lit_red_cube");

  const eng::Color32 c = Centre();
  // Shading changes the exact value, so the test sets bounds instead of one colour: red must be
  // bright, and green and blue less than half of it.
  EXPECT_GT(c.r, 150) << Describe(c);
  EXPECT_LT(c.g, c.r / 2) << Describe(c);
  EXPECT_LT(c.b, c.r / 2) << Describe(c);
  // The last column and row are Width() - 1 and Height() - 1. Clear colour in all four corners
  // shows that the cube does not spill over the view.
  for (auto [x, y] : {std::pair{0, 0}, {Width() - 1, 0}, {0, Height() - 1}, {Width() - 1, Height() - 1}}) {
    EXPECT_TRUE(NearColor(Pixel(x, y), kClear)) << x << "," << y << " " << Describe(Pixel(x, y));
  }
}

TEST_F(CameraPixels, PlusXIsRightAndPlusYIsUp) {
  MakeCamera({0, 0, -10});
  MakeBox({2.5f, 0, 0}, Unlit(eng::Color::Red()));
  MakeBox({0, 2.5f, 0}, Unlit(eng::Color::Green()));
  world_.Step(0.02f);
  Shot("axes");
  // Pixel rows count upwards, so cy + 12 is above the centre. Each box is also checked on its
  // opposite side, which must be empty; a picture mirrored along either axis fails.
  const int cx = Width() / 2, cy = Height() / 2;
  EXPECT_TRUE(NearColor(Pixel(cx + 12, cy), eng::Color::Red())) << Describe(Pixel(cx + 12, cy));
  EXPECT_TRUE(NearColor(Pixel(cx - 12, cy), kClear)) << Describe(Pixel(cx - 12, cy));
  EXPECT_TRUE(NearColor(Pixel(cx, cy + 12), eng::Color::Green())) << Describe(Pixel(cx, cy + 12));
  EXPECT_TRUE(NearColor(Pixel(cx, cy - 12), kClear)) << Describe(Pixel(cx, cy - 12));
}

TEST_F(CameraPixels, WorldToScreenPointLandsOnTheDrawnObject) {
  eng::Camera* camera = MakeCamera({1, 2, -8});
  // Position, pitch, yaw and field of view all differ from plain values, so a slip in any part of
  // the projection moves the point off the box. The box is about 11 units away and covers only
  // some 4% of the view's height.
  camera->GetNode().SetEulerAngles({12.0f, -8.0f, 0.0f});
  camera->SetFieldOfView(50.0f);
  const eng::Vec3 target(-1.5f, 0.5f, 3.0f);
  MakeBox(target, Unlit(eng::Color::Blue()), eng::Vec3(0.4f));
  world_.Step(0.02f);
  const eng::Vec3 s = camera->WorldToScreenPoint(target);
  // A point behind the camera has no usable x and y, so the pixel is read only for a positive
  // depth.
  ASSERT_GT(s.z, 0.0f);
  const eng::Color32 p = Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
  EXPECT_TRUE(NearColor(p, eng::Color::Blue())) << s.x << "," << s.y << " " << Describe(p);
}

TEST_F(CameraPixels, OnlyActiveEnabledRenderersOnCulledLayersAppear) {
  // The first three flags are the conditions for being drawn, and visible is the expected result.
  // After the first row, each row breaks exactly one condition, so a failure points to the check
  // that was missed.
  struct Case {
    const char* name;
    bool layerInMask;
    bool rendererEnabled;
    bool nodeActive;
    bool visible;
  };
  const Case cases[] = {
      {"drawn", true, true, true, true},
      {"layer culled", false, true, true, false},
      {"renderer disabled", true, false, true, false},
      {"node inactive", true, true, false, false},
  };
  eng::Camera* camera = MakeCamera();
  eng::MeshRenderer* box = MakeBox({0, 0, 0}, Unlit(eng::Color::Red()));
  box->GetNode().SetLayer(9);
  for (const Case& c : cases) {
    // Camera and box are kept across the cases, so all three states are set afresh each time. The
    // inverted bit leaves every layer but 9 in the mask.
    camera->SetCullingMask(c.layerInMask ? eng::Layers::kEverything : ~eng::Layers::Bit(9));
    box->SetEnabled(c.rendererEnabled);
    box->GetNode().SetActive(c.nodeActive);
    world_.Step(0.02f);
    EXPECT_EQ(NearColor(Centre(), eng::Color::Red()), c.visible) << c.name << " " << Describe(Centre());
    // Pixels alone could not tell a skipped box from one drawn out of sight. The count shows that
    // a hidden box costs no draw call.
    EXPECT_EQ(eng::RenderSystem::Of(world_).Stats().drawCalls, c.visible ? 1 : 0) << c.name;
  }
}

TEST_F(CameraPixels, CamerasDrawInDepthOrderIntoTheirViewports) {
  // Enabled first but drawn last: depth decides, not the order of enabling.
  eng::Camera* front = MakeCamera({0, 0, -5}, "Front");
  eng::Camera* back = MakeCamera({0, 0, -5}, "Back");
  back->SetDepth(0.0f);
  // Each camera sees one wall only: layer 0 holds the red one, layer 10 the blue.
  back->SetCullingMask(eng::Layers::Bit(0));
  front->SetDepth(1.0f);
  front->SetCullingMask(eng::Layers::Bit(10));
  front->SetClearFlags(eng::CameraClearFlags::Depth);
  // x, y, width and height are fractions of the window, so this is its right half at full height.
  front->SetRect({0.5f, 0.0f, 0.5f, 1.0f});
  MakeBox({0, 0, 0}, Unlit(eng::Color::Red()), eng::Vec3(20.0f, 20.0f, 1.0f));
  // The walls' near faces are 4.5 and 6.5 units from the cameras. Against the depth left by the
  // red wall, the blue one would lose.
  eng::MeshRenderer* blue = MakeBox({0, 0, 2}, Unlit(eng::Color::Blue()), eng::Vec3(20.0f, 20.0f, 1.0f));
  blue->GetNode().SetLayer(10);
  world_.Step(0.02f);
  Shot("camera_order");
  // The front camera's depth-only clear keeps the back camera's picture but not its depth, so its
  // blue wall, although farther, covers the right half.
  EXPECT_TRUE(NearColor(Pixel(8, 32), eng::Color::Red())) << Describe(Pixel(8, 32));
  // The sample columns are fixed, so they need a window whose middle lies between 8 and 56.
  EXPECT_TRUE(NearColor(Pixel(56, 32), eng::Color::Blue())) << Describe(Pixel(56, 32));
}

TEST_F(CameraPixels, TransparentDrawsBlendBackToFront) {
  MakeCamera();
  // Added near first, so only sorting puts the far one under it.
  MakeBox({0, 0, -1}, Unlit(eng::Color(0, 0, 1, 0.5f), eng::BlendMode::Alpha), eng::Vec3(2, 2, 0.1f));
  MakeBox({0, 0, 1}, Unlit(eng::Color(1, 0, 0, 0.5f), eng::BlendMode::Alpha), eng::Vec3(2, 2, 0.1f));
  world_.Step(0.02f);
  const eng::Color32 c = Centre();
  // Far red first, then near blue over it: blue keeps half, red a quarter.
  EXPECT_NEAR(c.b, 128, 4) << Describe(c);
  // 255 x 0.5 is 128 after the red card, and the blue card halves that to 64. A quarter of the
  // clear colour remains too, which fits the tolerance of 4 only while its red and blue are near
  // zero.
  EXPECT_NEAR(c.r, 64, 4) << Describe(c);
}

TEST_F(CameraPixels, ExtraMaterialsDrawTheLastSubmeshAgain) {
  MakeCamera();
  eng::MeshRenderer* box = MakeBox({0, 0, 0}, nullptr);
  // The box has one submesh for two materials, so the second becomes another pass over the same
  // faces. Half green over full red gives 128 in both channels.
  box->SetSharedMaterials({Unlit(eng::Color::Red()), Unlit(eng::Color(0, 1, 0, 0.5f), eng::BlendMode::Alpha)});
  world_.Step(0.02f);
  const eng::Color32 c = Centre();
  EXPECT_NEAR(c.r, 128, 4) << Describe(c);
  EXPECT_NEAR(c.g, 128, 4) << Describe(c);
}

TEST_F(CameraPixels, AnOpaquePassPaintedOverByALaterOneIsNotDrawn) {
  // drawCalls is the number expected for the whole frame, and front is the colour expected at the
  // centre, where both passes of the box meet.
  struct Case {
    const char* name;
    eng::BlendMode firstBlend;
    bool firstDoubleSided;
    bool secondDoubleSided;
    int drawCalls;
    eng::Color front;
  };
  const eng::Color blue = eng::Color::Blue();
  const Case cases[] = {
      {"opaque under opaque", eng::BlendMode::Opaque, false, false, 1, blue},
      {"single-sided under double-sided", eng::BlendMode::Opaque, false, true, 1, blue},
      // The later pass would leave the inside faces of the first one showing.
      {"double-sided under single-sided", eng::BlendMode::Opaque, true, false, 2, blue},
      // Blended passes come after the opaque ones, over them.
      {"blended and opaque", eng::BlendMode::Alpha, false, false, 2, eng::Color(0.5f, 0.0f, 0.5f)},
  };
  for (const Case& c : cases) {
    // The world is emptied at the end of each case, so the camera has to be made again along with
    // the box.
    MakeCamera();
    eng::MeshRenderer* box = MakeBox({0, 0, 0}, nullptr);
    // The alpha of 0.5 matters only in the blended case. There the red pass comes after the opaque
    // blue although it is listed first, and half of each gives (0.5, 0, 0.5).
    auto first = Unlit(eng::Color(1, 0, 0, 0.5f), c.firstBlend);
    first->SetDoubleSided(c.firstDoubleSided);
    auto second = Unlit(eng::Color::Blue());
    second->SetDoubleSided(c.secondDoubleSided);
    box->SetSharedMaterials({first, second});
    world_.Step(0.02f);
    EXPECT_EQ(eng::RenderSystem::Of(world_).Stats().drawCalls, c.drawCalls) << c.name;
    EXPECT_TRUE(NearColor(Centre(), c.front, 6)) << c.name << ": " << Describe(Centre());
    while (world_.RootCount() > 0) world_.DestroyImmediate(world_.Root(0));
  }
}

TEST_F(CameraPixels, EmissionShowsWithoutLight) {
  MakeCamera();
  // A black base colour and no light in the scene leave emission as the only source of green, so
  // the expected colour is the emission itself.
  auto m = Lit(eng::Color::Black());
  m->SetColor("_EmissionColor", eng::Color(0.0f, 0.8f, 0.0f));
  MakeBox({0, 0, 0}, m);
  world_.Step(0.02f);
  EXPECT_TRUE(NearColor(Centre(), eng::Color(0.0f, 0.8f, 0.0f))) << Describe(Centre());
}

TEST_F(CameraPixels, MainTexTilingRepeatsTheTextureLeftToRight) {
  eng::Camera* camera = MakeCamera({0, 0, -1});
  camera->SetOrthographic(true);
  // This is half the height of the view, which makes it 1 unit high. The quad must fill the view
  // exactly for the quarters below to line up.
  camera->SetOrthographicSize(0.5f);
  // Left texel red, right texel blue.
  auto texture = eng::Texture2D::FromPixels(2, 1, {{255, 0, 0, 255}, {0, 0, 255, 255}});
  // Smooth filtering would mix red and blue around the texel edges; nearest keeps each quarter a
  // single colour.
  texture->SetFilter(eng::TextureFilter::Nearest);
  auto m = Unlit(eng::Color::White());
  m->SetTexture("_MainTex", texture);
  m->SetTextureScale("_MainTex", {2.0f, 1.0f});
  eng::Node* node = world_.CreateNode("Card");
  auto* card = node->AddComponent<eng::MeshRenderer>();
  card->SetMesh(eng::RenderSystem::Of(world_).Meshes().Quad());
  card->SetSharedMaterial(m);
  world_.Step(0.02f);
  Shot("tiling");
  // Two repeats across the view: red, blue, red, blue in quarters.
  const int y = Height() / 2;
  const eng::Color expected[] = {eng::Color::Red(), eng::Color::Blue(), eng::Color::Red(), eng::Color::Blue()};
  for (int q = 0; q < 4; ++q) {
    // Takes the middle of each quarter, away from the colour edges. With a width of 64 these are
    // columns 8, 24, 40 and 56.
    const int x = q * Width() / 4 + Width() / 8;
    EXPECT_TRUE(NearColor(Pixel(x, y), expected[q])) << "quarter " << q << " " << Describe(Pixel(x, y));
  }
}

}  // namespace
