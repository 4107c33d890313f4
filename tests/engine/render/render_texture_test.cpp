// Cameras that draw into render textures, and materials that read them.
#include <gtest/gtest.h>

#include "engine/core/routine.h"
#include "engine/render/light.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

namespace {

using render_test::Describe;
using render_test::NearColor;

class RenderTextures : public render_test::RenderTest {
 protected:
  // Reads the whole texture back on every call and picks one pixel. Rows count up from the bottom:
  // in a 16 x 16 map spanning y from -1 to 1, a stroke at y = 0.5 is found at row 12. x and y must
  // lie inside the texture, as they go straight into the index.
  eng::Color32 TexturePixel(eng::RenderTexture& t, int x, int y) {
    auto pixels = t.ReadPixels();
    return pixels[static_cast<size_t>(y * t.Width() + x)];
  }
};

TEST_F(RenderTextures, ACameraThatClearsNothingAccumulatesFrames) {
  auto target = eng::RenderTexture::Create(32, 32);
  eng::Camera* camera = MakeCamera({0, 0, -10});
  camera->SetTargetTexture(target);
  camera->SetOrthographic(true);
  // 4 m across 32 pixels is 8 pixels per metre, so the boxes at x = -1 and 1 land around columns 8
  // and 24, where they are read below.
  camera->SetOrthographicSize(2.0f);
  camera->SetClearFlags(eng::CameraClearFlags::Nothing);
  eng::MeshRenderer* left = MakeBox({-1, 0, 0}, Unlit(eng::Color::Red()));
  eng::MeshRenderer* right = MakeBox({1, 0, 0}, Unlit(eng::Color::Green()));

  // Each frame draws one box only. The red one has to survive the second frame, in which its
  // renderer is off, and can do so only if the camera leaves old pixels alone.
  right->SetEnabled(false);
  world_.Step(0.02f);
  left->SetEnabled(false);
  right->SetEnabled(true);
  world_.Step(0.02f);

  auto pixels = target->ReadPixels();
  render_test::SaveShot("accumulated", 32, 32, pixels);
  EXPECT_TRUE(NearColor(TexturePixel(*target, 8, 16), eng::Color::Red())) << Describe(TexturePixel(*target, 8, 16));
  EXPECT_TRUE(NearColor(TexturePixel(*target, 24, 16), eng::Color::Green())) << Describe(TexturePixel(*target, 24, 16));
  // Never drawn: still the transparent black a new render texture starts with.
  EXPECT_EQ(TexturePixel(*target, 16, 2), (eng::Color32{0, 0, 0, 0}));
}

TEST_F(RenderTextures, SolidClearOnceThenNothingKeepsLaterStrokes) {
  // The height map's life: cleared black in one frame, then only added to.
  auto map = eng::RenderTexture::Create(16, 16);
  // Starting from white makes the black at (3, 3) proof of the camera's own clear, since a new
  // texture is black already.
  map->Clear(eng::Color::White());
  eng::Camera* camera = MakeCamera({0, 0, -10});
  camera->SetTargetTexture(map);
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(1.0f);
  camera->SetBackgroundColor(eng::Color::Black());
  // At 8 pixels per metre this covers pixels 8.4 to 15.6 both ways, so (12, 12) is inside it and
  // (3, 3) outside.
  eng::MeshRenderer* stroke = MakeBox({0.5f, 0.5f, 0}, Unlit(eng::Color::White()), eng::Vec3(0.9f));
  stroke->SetEnabled(false);
  world_.Step(0.02f);
  camera->SetClearFlags(eng::CameraClearFlags::Nothing);
  stroke->SetEnabled(true);
  world_.Step(0.02f);
  // The third frame neither clears nor draws the stroke, which must still be there afterwards.
  stroke->SetEnabled(false);
  world_.Step(0.02f);
  EXPECT_TRUE(NearColor(TexturePixel(*map, 12, 12), eng::Color::White())) << Describe(TexturePixel(*map, 12, 12));
  EXPECT_TRUE(NearColor(TexturePixel(*map, 3, 3), eng::Color::Black())) << Describe(TexturePixel(*map, 3, 3));
}

TEST_F(RenderTextures, AMaterialShowsWhatAnotherCameraDrew) {
  auto picture = eng::RenderTexture::Create(16, 16);
  eng::Camera* main = MakeCamera({0, 0, -3}, "Main");
  main->SetCullingMask(eng::Layers::Bit(0));
  main->SetBackgroundColor(eng::Color(0.5f, 0.5f, 0.5f));
  // The painter draws after the main camera, so in the first frame the card's material reads the
  // texture before anything made it: making it then must not steal the main camera's target.
  eng::Camera* painter = MakeCamera({0, 0, -10}, "Painter");
  painter->SetTargetTexture(picture);
  painter->SetDepth(1.0f);
  painter->SetCullingMask(eng::Layers::Bit(12));
  painter->SetBackgroundColor(eng::Color::Blue());
  auto m = Unlit(eng::Color::White());
  m->SetTexture("_MainTex", picture);
  MakeBox({0, 0, 0}, m);

  world_.Step(0.02f);
  EXPECT_TRUE(NearColor(Centre(), eng::Color::Black())) << "fresh texture " << Describe(Centre());
  EXPECT_TRUE(NearColor(Pixel(1, 1), eng::Color(0.5f, 0.5f, 0.5f))) << Describe(Pixel(1, 1));
  // The card lags by one frame: the painter filled the texture after the main camera had read it,
  // so its blue shows up only now.
  world_.Step(0.02f);
  EXPECT_TRUE(NearColor(Centre(), eng::Color::Blue())) << "last frame's picture " << Describe(Centre());
}

TEST_F(RenderTextures, GroundDarkensWhereTheHeightMapIsWhite) {
  // Top-down map camera over a 4 x 4 m area; a brush sprite marks its right half.
  auto map = eng::RenderTexture::Create(32, 32);
  eng::Camera* mapCamera = MakeCamera({0, 10, 0}, "Map");
  mapCamera->GetNode().SetEulerAngles({90, 0, 0});
  mapCamera->SetOrthographic(true);
  mapCamera->SetOrthographicSize(2.0f);
  mapCamera->SetTargetTexture(map);
  // The lower depth draws the map before the main camera, so the ground reads this frame's map and
  // one step is enough.
  mapCamera->SetDepth(-1.0f);
  mapCamera->SetBackgroundColor(eng::Color::Black());
  // Layers keep map and picture apart: this camera sees the brush, while the main camera, limited
  // to layer 0, never shows it directly.
  mapCamera->SetCullingMask(eng::Layers::Bit(13));
  eng::Node* brush = world_.CreateNode("Brush");
  brush->SetLayer(13);
  brush->SetPosition({1, 0, 0});
  brush->SetEulerAngles({90, 0, 0});
  brush->AddComponent<eng::SpriteRenderer>()->SetSize({2.0f, 4.0f});

  eng::Camera* main = MakeCamera({0, 10, 0}, "Main");
  main->GetNode().SetEulerAngles({90, 0, 0});
  main->SetOrthographic(true);
  main->SetOrthographicSize(2.0f);
  main->SetCullingMask(eng::Layers::Bit(0));
  auto ground = Lit(eng::Color(0.9f, 0.8f, 0.6f));
  ground->SetTexture("_HeightMap", map);
  // This has to match the area the map camera covers, 4 x 4 m from (-2, -2), or the marks would
  // land elsewhere on the ground.
  ground->SetVector("_HeightMapRect", {-2, -2, 4, 4});
  ground->SetColor("_FurrowColor", eng::Color(0.2f, 0.1f, 0.0f, 1.0f));
  eng::Node* light = world_.CreateNode("Light");
  light->SetEulerAngles({90, 0, 0});
  light->AddComponent<eng::Light>()->SetColor(eng::Color::White());
  MakeBox({0, -0.5f, 0}, ground, eng::Vec3(4, 1, 4));
  world_.Step(0.02f);
  Shot("height_map_ground");
  // At 16 pixels per metre, column 48 is x = 1, in the middle of the brush's span from 0 to 2, and
  // column 16 is x = -1, which the brush leaves unmarked.
  const eng::Color32 marked = Pixel(48, 32), plain = Pixel(16, 32);
  EXPECT_LT(marked.r + 100, plain.r) << Describe(marked) << " vs " << Describe(plain);
  EXPECT_GT(plain.g, 150) << Describe(plain);
}

}  // namespace
