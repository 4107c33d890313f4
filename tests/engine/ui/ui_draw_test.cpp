// Real pixels of canvases drawn into the offscreen context.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/pixel_texture.h"
#include "engine/render/primitives.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_sprite.h"
#include "support/offscreen_gl.h"
#include "ui_test_support.h"

namespace {

using eng::Canvas;
using eng::CanvasRenderMode;
using eng::Image;
using eng::Vec2;
using ui_test::kHeight;
using ui_test::kWidth;
using ui_test::MakeRect;

// All three channels must pass the middle, so white text counts, with those edge pixels it covers
// by more than half, while pure red, green or blue does not.
bool Bright(int r, int g, int b) { return r > 128 && g > 128 && b > 128; }
bool Reddish(int r, int g, int b) { return r > 200 && g < 60 && b < 60; }

// The GL context comes from ui_test::Gl() and is used by all these tests, whereas the world is new
// for each one. Without a working context the test stops in SetUp, before its body draws.
class UiDraw : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ui_test::Gl().Ok()) << ui_test::Gl().Error(); }
  eng::World world;
};

// A rect in screen pixels: canvas units are twice the pixels on the 540 x 960 test screen.
struct ScreenBox {
  // Row 0 is the bottom of the screen. x1 and y1 lie just past the box, matching the half-open
  // ranges that Count takes.
  int x0, y0, x1, y1;
};
// Takes centre and size in pixels, not canvas units: centre (270, 480) with size (300, 100) gives
// 120, 430 to 420, 530.
ScreenBox CentredBox(Vec2 centrePx, Vec2 sizePx) {
  return {static_cast<int>(centrePx.x - sizePx.x / 2), static_cast<int>(centrePx.y - sizePx.y / 2),
          static_cast<int>(centrePx.x + sizePx.x / 2), static_cast<int>(centrePx.y + sizePx.y / 2)};
}

TEST_F(UiDraw, TextGlyphsLandInsideTheirRect) {
  Canvas* canvas = ui_test::MakeCanvas(world, CanvasRenderMode::ScreenSpaceCamera);
  struct Line {
    const char* text;
    float y;  // canvas units from the centre
  };
  const Line lines[] = {{"Ore Rush", 300.0f}, {"矿石", -300.0f}};
  for (const Line& l : lines) {
    // The 600 x 200 unit rect is 300 x 100 pixels, and a y of 300 units puts its centre 150 pixels
    // above the screen's centre.
    auto* rt = MakeRect(canvas->GetNode(), l.text, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, l.y}, {600, 200});
    auto* text = rt->GetNode().AddComponent<eng::Text>();
    text->SetText(l.text);
    text->SetFontSize(110);
    text->SetAlignment(eng::TextAnchor::MiddleCenter);
  }
  ui_test::DrawWorld(world, ui_test::PerspectiveContext());
  const ui_test::Pixels px = ui_test::ReadPixels();
  ui_test::SavePng(px, "text_latin_cjk");
  for (const Line& l : lines) {
    SCOPED_TRACE(l.text);
    // The first box spans rows 580 to 680, the second 280 to 380. Even with the 60 pixel margin
    // they stay apart, at 520 and 440, so neither count picks up the other line.
    const ScreenBox box = CentredBox({kWidth / 2.0f, kHeight / 2.0f + l.y / 2}, {300, 100});
    const int inside = px.Count(box.x0, box.y0, box.x1, box.y1, Bright);
    EXPECT_GT(inside, 800);
    // Nothing a margin away from the rect.
    const int around = px.Count(box.x0 - 60, box.y0 - 60, box.x1 + 60, box.y1 + 60, Bright);
    EXPECT_EQ(around, inside);
  }
  // The same total over the whole screen and over rows 230 to 730 shows that no stray glyph landed
  // above or below the two lines.
  EXPECT_EQ(px.Count(0, 0, kWidth, kHeight, Bright), px.Count(0, kHeight / 2 - 250, kWidth, kHeight / 2 + 250, Bright));
}

TEST_F(UiDraw, OutlineDrawsTheEffectColourAroundTheText) {
  Canvas* canvas = ui_test::MakeCanvas(world, CanvasRenderMode::ScreenSpaceOverlay);
  auto* rt = MakeRect(canvas->GetNode(), "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 300});
  auto* text = rt->GetNode().AddComponent<eng::Text>();
  text->SetText("MAX LEVEL");
  text->SetFontSize(120);
  text->SetAlignment(eng::TextAnchor::MiddleCenter);
  // This clear colour, about (51, 153, 255), is neither black by the test below nor near white in
  // its red channel, so the background adds to neither count.
  ui_test::DrawWorld(world, {}, {0.2f, 0.6f, 1.0f, 1.0f});
  auto isBlack = [](int r, int g, int b) { return r < 40 && g < 40 && b < 40; };
  const int before = ui_test::ReadPixels().Count(0, 0, kWidth, kHeight, isBlack);
  // The effect is set on a text that has been drawn already, so the change must also reach the
  // screen on the next draw. The count of zero before it shows that the black pixels come from the
  // outline alone.
  text->SetEffect({eng::TextEffect::Outline, eng::Color::Black(), {4, 4}});
  ui_test::DrawWorld(world, {}, {0.2f, 0.6f, 1.0f, 1.0f});
  const ui_test::Pixels px = ui_test::ReadPixels();
  ui_test::SavePng(px, "text_outline");
  EXPECT_EQ(before, 0);
  EXPECT_GT(px.Count(0, 0, kWidth, kHeight, isBlack), 500);
  // The letters must still show in white: the outline goes behind them and does not cover them.
  EXPECT_GT(px.Count(0, 0, kWidth, kHeight, [](int r, int g, int b) { return r > 230 && g > 230 && b > 230; }), 500);
}

TEST_F(UiDraw, FilledImageCoversItsFillAmount) {
  Canvas* canvas = ui_test::MakeCanvas(world, CanvasRenderMode::ScreenSpaceOverlay);
  // 400 x 400 units = 200 x 200 pixels around the screen centre.
  auto* rt = MakeRect(canvas->GetNode(), "Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
  auto* image = rt->GetNode().AddComponent<Image>();
  image->SetColor(eng::Color::Red());
  image->SetType(eng::ImageType::Filled);
  image->SetFillAmount(0.5f);
  const ScreenBox box = CentredBox({kWidth / 2.0f, kHeight / 2.0f}, {200, 200});
  const int cx = kWidth / 2, cy = kHeight / 2;
  struct Case {
    const char* name;
    eng::FillMethod method;
    int origin;
    // The two boxes are the halves of the 200 x 200 pixel image, split at the screen's centre
    // line.
    ScreenBox filled, empty;
  };
  const Case cases[] = {
      {"horizontal from left",
       eng::FillMethod::Horizontal,
       0,
       {box.x0, box.y0, cx, box.y1},
       {cx, box.y0, box.x1, box.y1}},
      {"horizontal from right",
       eng::FillMethod::Horizontal,
       1,
       {cx, box.y0, box.x1, box.y1},
       {box.x0, box.y0, cx, box.y1}},
      {"vertical from bottom",
       eng::FillMethod::Vertical,
       0,
       {box.x0, box.y0, box.x1, cy},
       {box.x0, cy, box.x1, box.y1}},
      // Clockwise from the bottom: down, left, up, so half a turn is the left half.
      {"radial from bottom", eng::FillMethod::Radial360, 0, {box.x0, box.y0, cx, box.y1}, {cx, box.y0, box.x1, box.y1}},
      {"radial from top", eng::FillMethod::Radial360, 2, {cx, box.y0, box.x1, box.y1}, {box.x0, box.y0, cx, box.y1}},
  };
  // The fill amount stays at one half throughout; a case changes just the method and the origin.
  // Origin numbers depend on the method: 1 is the right for a horizontal fill, 2 is the top for a
  // radial one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image->SetFillMethod(c.method);
    image->SetFillOrigin(c.origin);
    ui_test::DrawWorld(world, {});
    const ui_test::Pixels px = ui_test::ReadPixels();
    const int halfArea = 100 * 200;
    const int filled = px.Count(c.filled.x0, c.filled.y0, c.filled.x1, c.filled.y1, Reddish);
    const int empty = px.Count(c.empty.x0, c.empty.y0, c.empty.x1, c.empty.y1, Reddish);
    // A half is 20000 pixels. At least 19000 must be red on the filled side and fewer than 400 on
    // the other, which leaves room for the pixels along the dividing line.
    EXPECT_GT(filled, halfArea * 95 / 100);
    EXPECT_LT(empty, halfArea * 2 / 100);
    if (c.method == eng::FillMethod::Radial360 && c.origin == 0) ui_test::SavePng(px, "fill_radial_half");
  }
  // A quarter turn from the bottom, clockwise, is the lower-left quarter.
  image->SetFillOrigin(0);
  // The method is still Radial360 from the last case, so resetting the origin and the amount is
  // enough here. Adding a linear case at the end of the table would break this part.
  image->SetFillAmount(0.25f);
  ui_test::DrawWorld(world, {});
  const ui_test::Pixels px = ui_test::ReadPixels();
  EXPECT_GT(px.Count(box.x0, box.y0, cx, cy, Reddish), 100 * 100 * 95 / 100);
  // The other three quarters: the whole upper half, then the lower right.
  EXPECT_LT(px.Count(box.x0, cy, box.x1, box.y1, Reddish) + px.Count(cx, box.y0, box.x1, cy, Reddish), 200);
}

TEST_F(UiDraw, SlicedRoundedPanelKeepsItsCornersRound) {
  Canvas* canvas = ui_test::MakeCanvas(world, CanvasRenderMode::ScreenSpaceOverlay);
  auto* rt = MakeRect(canvas->GetNode(), "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 400});
  auto* image = rt->GetNode().AddComponent<Image>();
  image->SetSprite(eng::UiRenderer::Of(world).Sprites().RoundedRect(40));
  image->SetType(eng::ImageType::Sliced);
  image->SetColor({0.1f, 0.1f, 0.1f, 0.75f});
  ui_test::DrawWorld(world, {}, {1, 1, 1, 1});
  const ui_test::Pixels px = ui_test::ReadPixels();
  ui_test::SavePng(px, "sliced_rounded_panel");
  // 400 x 200 pixels; the 40-unit corner radius is 20 pixels.
  const ScreenBox box = CentredBox({kWidth / 2.0f, kHeight / 2.0f}, {400, 200});
  // The panel colour 0.1 at alpha 0.75 over white gives 0.1 * 0.75 + 0.25 = 0.325, about 83 of
  // 255. A panel drawn opaque would be near 26 and fall outside the range.
  auto translucentDark = [](int r, int g, int b) { return r > 50 && r < 90 && g > 50 && g < 90 && b > 50 && b < 90; };
  auto white = [](int r, int g, int b) { return r > 250 && g > 250 && b > 250; };
  // With the arc's centre 20 pixels in from both sides, a point 1 pixel in is about 27 away from
  // it and outside the curve, while one 8 pixels in is about 17 away and inside.
  const struct {
    int x, y;
    bool panel;
  } probes[] = {
      {box.x0 + 1, box.y0 + 1, false}, {box.x1 - 2, box.y1 - 2, false},  // corners cut off
      {box.x0 + 2, box.y1 - 2, false}, {box.x1 - 2, box.y0 + 1, false},
      {kWidth / 2, kHeight / 2, true},                                  // centre stretched
      {box.x0 + 2, kHeight / 2, true}, {kWidth / 2, box.y1 - 2, true},  // edges straight
      {box.x0 + 8, box.y0 + 8, true},                                   // inside the corner arc
  };
  for (const auto& p : probes) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    const std::uint8_t* c = px.At(p.x, p.y);
    if (p.panel) {
      EXPECT_TRUE(translucentDark(c[0], c[1], c[2])) << int(c[0]);
    } else {
      EXPECT_TRUE(white(c[0], c[1], c[2])) << int(c[0]);
    }
  }
}

TEST_F(UiDraw, CameraCanvasFillsTheViewAndNearerDepthCoversIt) {
  Canvas* canvas = ui_test::MakeCanvas(world, CanvasRenderMode::ScreenSpaceCamera);
  canvas->SetPlaneDistance(50.0f);
  auto* rt = MakeRect(canvas->GetNode(), "Backdrop", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  rt->GetNode().AddComponent<Image>()->SetColor(eng::Color::Red());
  // A marker in the upper-right corner: it must show there, not mirrored.
  auto* marker = MakeRect(canvas->GetNode(), "Marker", {1, 1}, {1, 1}, {0, 0}, {100, 100});
  // With its pivot in its own upper-right corner the marker hangs wholly inside the screen; about
  // its centre, three quarters of it would be cut off.
  marker->SetPivot({1, 1});
  marker->GetNode().AddComponent<Image>()->SetColor(eng::Color::Green());
  // A camera away from the origin and turned, to show the plane follows it.
  const eng::Quat turn = eng::Euler(-20.0f, 35.0f, 0.0f);
  eng::RenderContext ctx = ui_test::PerspectiveContext({3, 1, -2}, 50.0f, turn);
  ui_test::DrawWorld(world, ctx);
  ui_test::Pixels px = ui_test::ReadPixels();
  auto green = [](int r, int g, int b) { return g > 200 && r < 60 && b < 60; };
  // Exact counts: the backdrop must reach the outermost pixels and leave free just the 50 x 50
  // pixels of the marker, which is 100 x 100 units.
  EXPECT_EQ(px.Count(0, 0, kWidth, kHeight, Reddish), kWidth * kHeight - 50 * 50);
  EXPECT_EQ(px.Count(kWidth - 50, kHeight - 50, kWidth, kHeight, green), 50 * 50);
  // The canvas sits at the plane distance in front of the camera, facing the way it looks.
  const eng::Vec3 expected = eng::Vec3(3, 1, -2) + (turn * eng::kForward) * 50.0f;
  const eng::Vec3 centre = canvas->GetNode().Position();
  EXPECT_NEAR(glm::length(centre - expected), 0.0f, 1e-2f);
  // The position alone would not show this: a plane at the right point but turned another way
  // would have the same centre.
  EXPECT_LT(eng::Angle(canvas->GetNode().Rotation(), turn), 0.01f);

  // Same place, but looking straight ahead, so that the wall's position can be worked out along
  // the axes.
  ctx = ui_test::PerspectiveContext({3, 1, -2}, 50.0f);
  // Something nearer the camera on the left half of the screen: a black wall 5 m ahead whose right
  // edge is the camera's centre line, drawn by a camera with the same view that does not see the UI.
  constexpr int kWallLayer = 5;
  eng::Node* eye = world.CreateNode("Eye");
  eye->SetPosition({3, 1, -2});
  auto* camera = eye->AddComponent<eng::Camera>();
  camera->SetFieldOfView(50.0f);
  camera->SetBackgroundColor(eng::Color::Black());
  // The camera draws the wall's layer alone. The canvas is therefore not part of its picture and
  // is drawn by hand afterwards, over the depth that the wall left.
  camera->SetCullingMask(eng::Layers::Bit(kWallLayer));
  eng::Node* wall = world.CreateNode("Wall");
  wall->SetLayer(kWallLayer);
  // The box is 100 wide, so a centre 50 to the left of x = 3 puts its right edge on the camera's
  // own x. From z = -2, a z of 3 is 5 m ahead, well before the canvas at 50 m.
  wall->SetPosition({3.0f - 50.0f, 1, 3});
  wall->SetLocalScale({100.0f, 1000.0f, 0.1f});
  auto* wallRenderer = wall->AddComponent<eng::MeshRenderer>();
  wallRenderer->SetMesh(eng::Primitives::Box());
  auto black = eng::Material::Create(eng::ShaderKind::Unlit);
  black->SetColor(eng::Color::Black());
  wallRenderer->SetSharedMaterial(black);
  // The step renders the wall and fills the depth buffer. The canvas must be drawn after it and
  // with no clear in between, or there would be nothing to hide its left half.
  world.Step(1.0f / 60.0f);
  canvas->Draw(ctx);
  px = ui_test::ReadPixels();
  ui_test::SavePng(px, "camera_canvas_depth");
  EXPECT_EQ(px.Count(0, 0, kWidth / 2, kHeight, Reddish), 0);
  // 270 * 960 - 2500 = 256700 pixels; the marker is in this half and is green.
  const int rightHalf = kWidth / 2 * kHeight - 50 * 50;  // less the marker
  EXPECT_EQ(px.Count(kWidth / 2, 0, kWidth, kHeight, Reddish), rightHalf);
  // The UI does not write depth: a canvas further away but later in order still draws over it.
  Canvas* later = ui_test::MakeCanvas(world, CanvasRenderMode::ScreenSpaceCamera, "Later");
  later->SetPlaneDistance(100.0f);
  later->SetSortingOrder(1);
  MakeRect(later->GetNode(), "Cover", {0, 0}, {1, 1}, {0, 0}, {0, 0})
      ->GetNode()
      .AddComponent<Image>()
      ->SetColor(eng::Color::Blue());
  // The nearer canvas goes first, so that any depth it wrote would hide the one at 100 m. Blue
  // must cover the marker too, hence the full half without a deduction.
  canvas->Draw(ctx);
  later->Draw(ctx);
  auto blue = [](int r, int g, int b) { return b > 200 && r < 60 && g < 60; };
  EXPECT_EQ(ui_test::ReadPixels().Count(kWidth / 2, 0, kWidth, kHeight, blue), kWidth / 2 * kHeight);
}

TEST_F(UiDraw, HigherSortingOrderDrawsOnTopWhateverTheCreationOrder) {
  // The canvas that must end on top is created first, so drawing in order of creation would give
  // the wrong picture.
  Canvas* top = ui_test::MakeCanvas(world, CanvasRenderMode::ScreenSpaceOverlay, "Dialog");
  Canvas* bottom = ui_test::MakeCanvas(world, CanvasRenderMode::ScreenSpaceOverlay, "Hud");
  top->SetSortingOrder(100);
  bottom->SetSortingOrder(0);
  MakeRect(top->GetNode(), "Red", {0, 0}, {1, 1}, {0, 0}, {0, 0})
      ->GetNode()
      .AddComponent<Image>()
      ->SetColor(eng::Color::Red());
  MakeRect(bottom->GetNode(), "Blue", {0, 0}, {1, 1}, {0, 0}, {0, 0})
      ->GetNode()
      .AddComponent<Image>()
      ->SetColor(eng::Color::Blue());
  // A nested canvas that overrides sorting draws at its own order, above both.
  eng::RectTransform* nested = MakeRect(bottom->GetNode(), "Popup", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
  auto* nestedCanvas = nested->GetNode().AddComponent<Canvas>();
  // Without the override the popup would be drawn with its parent at order 0, and the red canvas
  // at 100 would cover it.
  nestedCanvas->SetOverrideSorting(true);
  nestedCanvas->SetSortingOrder(200);
  nested->GetNode().AddComponent<Image>()->SetColor(eng::Color::Green());
  ui_test::DrawWorld(world, {});
  const ui_test::Pixels px = ui_test::ReadPixels();
  // Pixel (10, 10) lies outside the popup, which spans 100 x 100 pixels about the centre, so it
  // shows which of the two full-screen canvases won.
  EXPECT_EQ(px.At(10, 10)[0], 255);
  EXPECT_EQ(px.At(10, 10)[2], 0);
  EXPECT_EQ(px.At(kWidth / 2, kHeight / 2)[1], 255);
  // Overriding the sorting makes the nested canvas a drawing canvas of its own, next to the two
  // roots, yet its root canvas is still the one it lives under.
  EXPECT_EQ(eng::Canvas::DrawingCanvases(world).size(), 3u);
  EXPECT_EQ(nestedCanvas->RootCanvas(), bottom);
}

TEST_F(UiDraw, CanvasGroupAlphaFadesEverythingBelowIt) {
  Canvas* canvas = ui_test::MakeCanvas(world, CanvasRenderMode::ScreenSpaceOverlay);
  // The group is on the canvas node and the image on a child, so the alpha has to be handed down
  // the tree.
  auto* group = canvas->GetNode().AddComponent<eng::CanvasGroup>();
  MakeRect(canvas->GetNode(), "White", {0, 0}, {1, 1}, {0, 0}, {0, 0})->GetNode().AddComponent<Image>();
  struct Case {
    float alpha;
    int value;
  };
  for (const Case c : {Case{1.0f, 255}, Case{0.5f, 128}, Case{0.0f, 0}}) {
    SCOPED_TRACE(c.alpha);
    group->SetAlpha(c.alpha);
    ui_test::DrawWorld(world, {});
    // White at alpha 0.5 over the black background gives 127.5; the tolerance of 2 takes up the
    // rounding.
    EXPECT_NEAR(ui_test::ReadPixels().At(20, 20)[0], c.value, 2);
  }
}

TEST_F(UiDraw, OneDrawCallForManyWidgetsOfOneTexture) {
  Canvas* canvas = ui_test::MakeCanvas(world, CanvasRenderMode::ScreenSpaceOverlay);
  for (int i = 0; i < 50; ++i) {
    // Tiles are 8 x 8 pixels at steps of 10, the last centred at 495, so all of them are on the
    // 540 pixel wide screen and none overlap.
    MakeRect(canvas->GetNode(), "Tile", {0, 0}, {0, 0}, {20.0f * i + 10, 100}, {16, 16})
        ->GetNode()
        .AddComponent<Image>();
  }
  ui_test::DrawWorld(world, {});
  EXPECT_EQ(eng::UiRenderer::Of(world).LastDrawCalls(), 1);
  // 50 tiles of 64 pixels make 3200; more than 3000 must be lit, so a batch that dropped some
  // tiles would fail although it used one draw.
  EXPECT_GT(ui_test::ReadPixels().Count(0, 0, kWidth, 100, Bright), 50 * 60);
}

// A draw samples up to kRunTextures textures, each widget its own. With five, drawn twice over in turn,
// the runs hold 0-3, then 4 0 1 2, then 3 4.
TEST_F(UiDraw, WidgetsOfUpToFourTexturesShareADrawAndEachShowsItsOwn) {
  // One colour per texture. The largest case needs kRunTextures + 1 of them, so raising that
  // constant means adding colours here.
  const eng::Color32 colours[] = {
      {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}, {0, 255, 255, 255}};
  struct Case {
    int textures;
    int draws;
  };
  for (const Case c : {Case{1, 1}, Case{eng::kRunTextures, 1}, Case{eng::kRunTextures + 1, 3}}) {
    SCOPED_TRACE(c.textures);
    // Each case has its own world, and with it a renderer whose draw count and widgets owe nothing
    // to the case before.
    eng::World w;
    Canvas* canvas = ui_test::MakeCanvas(w, CanvasRenderMode::ScreenSpaceOverlay);
    std::vector<std::shared_ptr<eng::PixelTexture>> textures;
    // Two widgets per texture, the second after all the others, so each run goes back to earlier slots.
    for (int i = 0; i < 2 * c.textures; ++i) {
      const eng::Color32 k = colours[i % c.textures];
      // Textures are made in the first round and used again in the second, so with five of them
      // widget 7 shows texture 2.
      if (i < c.textures) textures.push_back(eng::PixelTexture::FromPixels(1, 1, {k.r, k.g, k.b, k.a}));
      auto* image = MakeRect(canvas->GetNode(), "Tile", {0, 0}, {0, 0},
                             {200.0f * (i % 5) + 100, 400.0f * (i / 5) + 200}, {100, 100})
                        ->GetNode()
                        .AddComponent<Image>();
      image->SetSprite(eng::UiSprite::FromTexture(textures[static_cast<std::size_t>(i % c.textures)]));
    }
    ui_test::DrawWorld(w, {});
    EXPECT_EQ(eng::UiRenderer::Of(w).LastDrawCalls(), c.draws);
    const ui_test::Pixels px = ui_test::ReadPixels();
    for (int i = 0; i < 2 * c.textures; ++i) {
      const eng::Color32 k = colours[i % c.textures];
      // The centre of the widget in pixels, half its canvas units: widget 7 is in column 2 of row
      // 1, at (500, 600) units and so at pixel (250, 300).
      const std::uint8_t* at = px.At(100 * (i % 5) + 50, 200 * (i / 5) + 100);
      EXPECT_TRUE(std::abs(at[0] - k.r) < 8 && std::abs(at[1] - k.g) < 8 && std::abs(at[2] - k.b) < 8)
          << "widget " << i << ": " << int(at[0]) << "," << int(at[1]) << "," << int(at[2]);
    }
  }
}

// A text that adds glyphs to the atlas after a batch left a further slot's unit active: the atlas's upload
// must reach the atlas. The same frame drawn one texture per draw is what it must look like.
TEST_F(UiDraw, TextsAddingGlyphsAfterAFourTextureDrawLookAsDrawnOneTextureADraw) {
  // Draws the same scene in a new world and returns its pixels; the number of textures a draw may
  // take is the one difference between two calls.
  auto draw = [](int texturesPerDraw) {
    eng::World w;
    eng::UiRenderer::Of(w).SetTexturesPerDraw(texturesPerDraw);
    const eng::Color32 colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    std::vector<std::shared_ptr<eng::PixelTexture>> textures;
    // First the atlas's texture, then three more: the draw ends on the last slot's unit.
    Canvas* first = ui_test::MakeCanvas(w, CanvasRenderMode::ScreenSpaceOverlay, "First");
    auto* label = MakeRect(first->GetNode(), "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 600}, {800, 200})
                      ->GetNode()
                      .AddComponent<eng::Text>();
    label->SetText("ab");
    label->SetFontSize(100);
    for (int i = 0; i < 3; ++i) {
      const eng::Color32 k = colours[i];
      textures.push_back(eng::PixelTexture::FromPixels(1, 1, {k.r, k.g, k.b, k.a}));
      // Tiles at -300, 0 and 300 units stand side by side, 100 pixels above the centre. Together
      // with the label's atlas they make up four textures.
      MakeRect(first->GetNode(), "Tile", {0.5f, 0.5f}, {0.5f, 0.5f}, {300.0f * (i - 1), 200}, {200, 200})
          ->GetNode()
          .AddComponent<Image>()
          ->SetSprite(eng::UiSprite::FromTexture(textures.back()));
    }
    // A later canvas whose text needs glyphs the atlas does not have yet.
    Canvas* second = ui_test::MakeCanvas(w, CanvasRenderMode::ScreenSpaceOverlay, "Second");
    // The higher order makes this canvas come after the first, so its text follows the draw that
    // used the four textures.
    second->SetSortingOrder(1);
    auto* more = MakeRect(second->GetNode(), "More", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -400}, {900, 300})
                     ->GetNode()
                     .AddComponent<eng::Text>();
    more->SetText("XYZ");
    more->SetFontSize(160);
    ui_test::DrawWorld(w, {});
    return ui_test::ReadPixels();
  };
  const ui_test::Pixels plain = draw(1);
  const ui_test::Pixels batched = draw(eng::kRunTextures);
  ui_test::SavePng(batched, "glyphs_after_four_textures");
  // The later text and the tiles are there at all.
  EXPECT_GT(plain.Count(0, kHeight / 2 - 280, kWidth, kHeight / 2 - 120, Bright), 2000);
  EXPECT_GT(plain.Count(0, kHeight / 2 + 50, kWidth, kHeight / 2 + 150, Reddish), 1000);
  int differing = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t* a = plain.At(x, y);
      const std::uint8_t* b = batched.At(x, y);
      // A channel may differ by up to 24, which allows for slight differences in sampling, but not
      // one pixel may go beyond that.
      if (std::abs(a[0] - b[0]) > 24 || std::abs(a[1] - b[1]) > 24 || std::abs(a[2] - b[2]) > 24) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
}

// A camera draws consecutive canvases of one projection as one batch, keeping their order; a canvas of
// another projection between them splits it.
TEST_F(UiDraw, ConsecutiveCanvasesOfOneProjectionShareADrawInTheirOrder) {
  // The sizes shrink as the order rises, so each layer leaves a ring of the one beneath it in
  // view.
  struct Layer {
    CanvasRenderMode mode;
    int order;
    eng::Color colour;
    float size;  // canvas units, centred
  };
  struct Case {
    const char* name;
    std::vector<Layer> layers;
    int draws;
  };
  const Case cases[] = {
      {"overlays",
       {{CanvasRenderMode::ScreenSpaceOverlay, 0, eng::Color::Red(), 800},
        {CanvasRenderMode::ScreenSpaceOverlay, 1, eng::Color::Green(), 500},
        {CanvasRenderMode::ScreenSpaceOverlay, 2, eng::Color::Blue(), 200}},
       1},
      {"a camera canvas between",
       {{CanvasRenderMode::ScreenSpaceOverlay, 0, eng::Color::Red(), 800},
        {CanvasRenderMode::ScreenSpaceCamera, 1, eng::Color::Green(), 500},
        {CanvasRenderMode::ScreenSpaceOverlay, 2, eng::Color::Blue(), 200}},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::World w;
    w.GetScreen().SetSize(kWidth, kHeight);
    eng::Node* eye = w.CreateNode("UICamera");
    auto* camera = eye->AddComponent<eng::Camera>();
    // This test goes through a camera and the render system, not through DrawWorld, since the
    // sharing of a batch between canvases is the camera's work.
    camera->SetCullingMask(eng::Layers::Bit(eng::Layers::kUI));
    camera->SetBackgroundColor(eng::Color::Black());
    for (const Layer& l : c.layers) {
      Canvas* canvas = ui_test::MakeCanvas(w, l.mode);
      canvas->SetSortingOrder(l.order);
      // The overlay canvases need no camera; this one is projected through it, and that is what
      // sets it apart from its neighbours.
      if (l.mode == CanvasRenderMode::ScreenSpaceCamera) canvas->SetWorldCamera(camera);
      MakeRect(canvas->GetNode(), "Square", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {l.size, l.size})
          ->GetNode()
          .AddComponent<Image>()
          ->SetColor(l.colour);
    }
    // The counter is a running total, so the draws of the one step are the difference.
    const std::int64_t before = eng::RenderSystem::Of(w).Batches().DrawCalls();
    w.Step(0.02f);
    EXPECT_EQ(eng::RenderSystem::Of(w).Batches().DrawCalls() - before, c.draws);
    const ui_test::Pixels px = ui_test::ReadPixels();
    const int cx = kWidth / 2, cy = kHeight / 2;
    // The squares reach 200, 125 and 50 pixels from the centre. At 150 there is red alone, at 90
    // green lies over red, and at 0 blue lies over both, so a batch that lost the order would show
    // the wrong colour.
    EXPECT_TRUE(Reddish(px.At(cx + 150, cy)[0], px.At(cx + 150, cy)[1], px.At(cx + 150, cy)[2]));
    EXPECT_GT(px.At(cx + 90, cy)[1], 200);
    EXPECT_LT(px.At(cx + 90, cy)[0], 60);
    EXPECT_GT(px.At(cx, cy)[2], 200);
    EXPECT_LT(px.At(cx, cy)[1], 60);
  }
}

TEST_F(UiDraw, DrawsAgainInAFreshContext) {
  Canvas* canvas = ui_test::MakeCanvas(world, CanvasRenderMode::ScreenSpaceOverlay);
  auto* rt = MakeRect(canvas->GetNode(), "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 200});
  auto* text = rt->GetNode().AddComponent<eng::Text>();
  text->SetText("Ore Rush");
  text->SetFontSize(100);
  text->SetAlignment(eng::TextAnchor::MiddleCenter);
  ui_test::DrawWorld(world, {});
  const int first = ui_test::ReadPixels().Count(0, 0, kWidth, kHeight, Bright);
  ASSERT_GT(first, 500);
  // Shaders, buffers, the glyph atlas and the white texture all have to be made again in a new
  // context; names from the old one would draw nothing (or something else).
  {
    // Creating the second context makes it current, so the draw below goes to it while the world
    // and its widgets stay the same.
    testing_support::OffscreenGl fresh(kWidth, kHeight);
    ASSERT_TRUE(fresh.Ok()) << fresh.Error();
    ui_test::DrawWorld(world, {});
    // The count must match exactly, not just be above zero: a glyph missing from the rebuilt atlas
    // would lower it.
    EXPECT_EQ(ui_test::ReadPixels().Count(0, 0, kWidth, kHeight, Bright), first);
  }
  // The fresh context is gone at the end of its block, so the shared one has to be made current
  // again, for the draw below and for the tests that follow.
  ui_test::Gl().MakeCurrent();
  ui_test::DrawWorld(world, {});
  EXPECT_EQ(ui_test::ReadPixels().Count(0, 0, kWidth, kHeight, Bright), first);
}

TEST_F(UiDraw, SpriteTexelsKeepTheirPlaceFromCpuPixelsAndOtherTextures) {
  // 2 x 2 texels, rows from the bottom: red, green / blue, white.
  const std::vector<std::uint8_t> texels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  std::vector<eng::Color32> colours(4);
  // The 16 bytes become four colours, so both textures hold the same picture; this relies on
  // Color32 being four bytes in the order r, g, b, a.
  std::memcpy(colours.data(), texels.data(), texels.size());
  auto other = eng::Texture2D::FromPixels(2, 2, colours, "other");
  // Nearest filtering keeps the four texels as solid squares when they are stretched to 100 pixels
  // each.
  other->SetFilter(eng::TextureFilter::Nearest);
  const struct {
    const char* name;
    std::shared_ptr<eng::PixelTexture> texture;
  } cases[] = {
      {"cpu pixels", eng::PixelTexture::FromPixels(2, 2, texels)},
      {"another texture", eng::PixelTexture::FromTexture(other)},
  };
  Canvas* canvas = ui_test::MakeCanvas(world, CanvasRenderMode::ScreenSpaceOverlay);
  auto* rt = MakeRect(canvas->GetNode(), "Picture", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
  auto* image = rt->GetNode().AddComponent<Image>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.texture);
    image->SetSprite(eng::UiSprite::FromTexture(c.texture));
    ui_test::DrawWorld(world, {});
    const ui_test::Pixels px = ui_test::ReadPixels();
    // The picture reaches 100 pixels from the centre, so a probe 60 pixels out on both axes is
    // well inside one texel.
    const int l = kWidth / 2 - 60, r = kWidth / 2 + 60, b = kHeight / 2 - 60, t = kHeight / 2 + 60;
    EXPECT_GT(px.At(l, b)[0], 200);
    EXPECT_LT(px.At(l, b)[1], 60);  // lower-left red
    EXPECT_GT(px.At(r, b)[1], 200);
    EXPECT_LT(px.At(r, b)[0], 60);  // lower-right green
    EXPECT_GT(px.At(l, t)[2], 200);
    EXPECT_LT(px.At(l, t)[0], 60);                                     // upper-left blue
    EXPECT_GT(px.At(r, t)[0] + px.At(r, t)[1] + px.At(r, t)[2], 600);  // upper-right white
  }
  // 3 x 3 texels need 36 bytes. A wrong length gives a null pointer, which is why the cases above
  // are asserted before use.
  EXPECT_EQ(eng::PixelTexture::FromPixels(3, 3, texels), nullptr);  // 16 bytes are not 3 x 3 texels
}

TEST_F(UiDraw, WorldSpaceCanvasDrawsWhereItsNodeIs) {
  Canvas* badge = ui_test::MakeCanvas(world, CanvasRenderMode::WorldSpace, "Badge");
  badge->GetNode().SetPosition({2, 0, 10});
  badge->GetNode().SetLocalScale({0.01f, 0.01f, 0.01f});
  auto* rt = badge->GetNode().GetComponent<eng::RectTransform>();
  rt->SetSizeDelta({200, 100});  // 2 x 1 m
  MakeRect(badge->GetNode(), "Frame", {0, 0}, {1, 1}, {0, 0}, {0, 0})
      ->GetNode()
      .AddComponent<Image>()
      ->SetColor(eng::Color::Red());
  // The size is in canvas units and leaves the node's scale out; the 0.01 turns it into metres
  // only when drawn.
  EXPECT_EQ(badge->Size(), Vec2(200, 100));
  ui_test::DrawWorld(world, ui_test::PerspectiveContext());
  const ui_test::Pixels px = ui_test::ReadPixels();
  // 10 m away under a 60 degree view, 1 m covers 960 / (2 * 10 * tan 30) pixels.
  const float perMetre = kHeight / (20.0f * std::tan(glm::radians(30.0f)));
  // A metre is about 83 pixels here, so the centre is at 270 + 166 = 436 and the badge, 166 pixels
  // wide, ends at 519, still on the screen.
  const int cx = kWidth / 2 + static_cast<int>(2 * perMetre), cy = kHeight / 2;
  const int w = static_cast<int>(2 * perMetre), h = static_cast<int>(perMetre);
  EXPECT_NEAR(px.Count(0, 0, kWidth, kHeight, Reddish), w * h, w * h * 0.05f);
  // The area alone would pass wherever the badge was. Finding all the red within 2 pixels of the
  // expected box settles its place as well.
  EXPECT_EQ(px.Count(cx - w / 2 - 2, cy - h / 2 - 2, cx + w / 2 + 2, cy + h / 2 + 2, Reddish),
            px.Count(0, 0, kWidth, kHeight, Reddish));
}

}  // namespace
