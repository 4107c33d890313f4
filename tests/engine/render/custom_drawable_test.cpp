// Custom drawables (UI canvases, world texts) drawn by the cameras of their layers.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/render/batch_renderer.h"
#include "engine/render/custom_drawable.h"
#include "engine/render/render_system.h"
#include "render_fixture.h"

namespace {

using render_test::Describe;
using render_test::NearColor;

// Puts drawables of its own into a world and checks when, by which camera and into which pixels
// they are drawn. One kind stores the context it is given and appends its node's name to a log
// shared by several recorders, so one vector shows the order across cameras. The other sends two
// quads through the batch renderer, and the test reads the window back to see where they landed
// and whether the cubes drawn around them survived.
struct Recorder : eng::CustomDrawable {
  int order = 0;
  std::vector<std::string>* log = nullptr;
  std::vector<eng::RenderContext> seen;
  int SortingOrder() const override { return order; }
  void Draw(const eng::RenderContext& context) override {
    seen.push_back(context);
    if (log) log->push_back(GetNode().Name());
  }
};

// Hands the renderer a yellow quad over the lower-left quarter of its camera's viewport, and a
// second one clipped to the 8 x 8 pixels in the window's corner.
struct QuadPainter : eng::CustomDrawable {
  // Sums what the batch renderer returned over the frames; one call of Draw adds two, one for each
  // run.
  int drawCalls = 0;
  void Draw(const eng::RenderContext&) override {
    const eng::Color32 yellow{255, 255, 0, 255};
    // The corners are read as normalized device coordinates of the viewport: -1 to -0.5 is a
    // quarter of its width or height, while the second quad spans it from edge to edge.
    const eng::BatchVertex quad[] = {{{-1.0f, -1.0f, 0.0f}, {0, 0}, yellow}, {{-0.5f, -1.0f, 0.0f}, {1, 0}, yellow},
                                     {{-0.5f, -0.5f, 0.0f}, {1, 1}, yellow}, {{-1.0f, -0.5f, 0.0f}, {0, 1}, yellow},
                                     {{-1.0f, -1.0f, 0.0f}, {0, 0}, yellow}, {{1.0f, -1.0f, 0.0f}, {1, 0}, yellow},
                                     {{1.0f, 1.0f, 0.0f}, {1, 1}, yellow},   {{-1.0f, 1.0f, 0.0f}, {0, 1}, yellow}};
    // Both runs index the one vertex array, so the second quad's indices begin at 4 and not again
    // at 0.
    const std::uint32_t indices[] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    eng::BatchRun runs[2];
    runs[0].indexCount = 6;
    // The first run keeps the default first index and takes entries 0 to 5; this one takes 6 to
    // 11.
    runs[1].firstIndex = 6;
    runs[1].indexCount = 6;
    runs[1].clipped = true;
    // Only the size is set; the clip rectangle's origin stays at its default, the window's corner.
    runs[1].clipWidth = runs[1].clipHeight = 8;
    eng::BatchDraw batch;
    batch.vertices = quad;
    batch.indices = indices;
    batch.runs = runs;
    drawCalls += eng::RenderSystem::Of(GetWorld()).Batches().Draw(batch);
  }
};

class CustomDrawables : public render_test::RenderTest {};

TEST_F(CustomDrawables, DrawnByTheCamerasOfTheirLayersInSortingOrder) {
  std::vector<std::string> log;
  eng::Camera* ui = MakeCamera({0, 0, -10}, "UICamera");
  ui->SetCullingMask(eng::Layers::Bit(eng::Layers::kUI));
  ui->SetOrthographic(true);
  eng::Camera* world = MakeCamera({0, 5, -10}, "MainCamera");
  // The two masks are complements, so a layer is seen by exactly one of the cameras and each
  // recorder is drawn once a frame.
  world->SetCullingMask(~eng::Layers::Bit(eng::Layers::kUI));
  world->SetDepth(-1.0f);
  struct Case {
    const char* name;
    int layer;
    int order;
  };
  // Hud and Toast share order 5 to test ties, and Splash shows that negative orders sort before
  // the others. LevelText is on layer 0, so its order is not weighed against the canvases.
  const Case cases[] = {{"Hud", eng::Layers::kUI, 5},
                        {"Dialog", eng::Layers::kUI, 10},
                        {"Toast", eng::Layers::kUI, 5},
                        {"Splash", eng::Layers::kUI, -3},
                        {"LevelText", 0, 0}};
  std::vector<Recorder*> recorders;
  for (const Case& s : cases) {
    eng::Node* n = world_.CreateNode(s.name);
    n->SetLayer(s.layer);
    auto* r = n->AddComponent<Recorder>();
    r->order = s.order;
    r->log = &log;
    recorders.push_back(r);
  }
  recorders[2]->SetEnabled(false);
  recorders[2]->SetEnabled(true);  // re-enabled: now after Hud among equal orders
  world_.Step(0.02f);
  // The world camera draws first (lower depth), then the UI camera its canvases by order.
  EXPECT_EQ(log, (std::vector<std::string>{"LevelText", "Splash", "Hud", "Toast", "Dialog"}));
  // The recorders stand in the order of the cases: 0 is Hud, drawn by the UI camera, and 4 is
  // LevelText, drawn by the world camera.
  const eng::RenderContext& hud = recorders[0]->seen.at(0);
  EXPECT_EQ(hud.camera, ui);
  EXPECT_EQ(hud.targetSize, eng::Vec2i(Width(), Height()));
  EXPECT_EQ(hud.cullingMask, ui->CullingMask());
  const eng::Mat4 expected = ui->ProjectionMatrix() * ui->WorldToCameraMatrix();
  for (int c = 0; c < 4; ++c) EXPECT_EQ(hud.viewProjection[c], expected[c]);
  EXPECT_EQ(recorders[4]->seen.at(0).camera, world);

  // This is Dialog. An inactive node must drop out of the next frame while the others keep their
  // order.
  recorders[1]->GetNode().SetActive(false);
  log.clear();
  world_.Step(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"LevelText", "Splash", "Hud", "Toast"}));
}

TEST_F(CustomDrawables, DrawInTheirCameraViewportAndDoNotBreakLaterDraws) {
  eng::Camera* left = MakeCamera({0, 0, -5}, "Left");
  left->SetRect({0.0f, 0.0f, 0.5f, 1.0f});
  left->SetCullingMask(eng::Layers::Bit(0));
  // Drawn after the painter in the same frame.
  eng::Camera* right = MakeCamera({0, 0, -5}, "Right");
  right->SetRect({0.5f, 0.0f, 0.5f, 1.0f});
  right->SetCullingMask(eng::Layers::Bit(11));
  right->SetDepth(1.0f);
  MakeBox({0, 0, 0}, Unlit(eng::Color::Red()), eng::Vec3(0.5f));
  // The cubes overlap in space but are on layers 0 and 11, so each camera sees only its own.
  MakeBox({0, 0, 0}, Unlit(eng::Color::Green()), eng::Vec3(0.5f))->GetNode().SetLayer(11);
  auto* painter = world_.CreateNode("Painter")->AddComponent<QuadPainter>();
  const eng::Color yellow(1, 1, 0);
  // A viewport or clip rectangle left behind by the painter would cut the right camera's cube or
  // the next frame, which is why the same pixels are checked for three frames.
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    world_.Step(0.02f);
    EXPECT_EQ(painter->drawCalls, 2 * (frame + 1));
    // The quarter of the left camera's viewport, not of the window; the clipped quad in the corner only.
    const eng::Color32 inQuarter = Pixel(Width() / 16, Height() / 8);
    // The left viewport is half the window wide, so the first quad covers an eighth of the
    // window's width and a quarter of its height. Its centre is at a sixteenth and an eighth; this
    // pixel is past its right edge.
    const eng::Color32 rightOfIt = Pixel(Width() / 4 + 4, Height() / 8);
    // Above the first quad but within the second one's unclipped area, so it turns yellow if the
    // clipping is lost.
    const eng::Color32 aboveCorner = Pixel(2, Height() / 2);
    EXPECT_TRUE(NearColor(inQuarter, yellow)) << Describe(inQuarter);
    EXPECT_TRUE(NearColor(rightOfIt, render_test::kClear)) << Describe(rightOfIt);
    EXPECT_TRUE(NearColor(aboveCorner, render_test::kClear)) << Describe(aboveCorner);
    EXPECT_TRUE(NearColor(Pixel(2, 2), yellow)) << Describe(Pixel(2, 2));
    // Both cubes, frame after frame.
    EXPECT_TRUE(NearColor(Pixel(Width() / 4, Height() / 2), eng::Color::Red()))
        << Describe(Pixel(Width() / 4, Height() / 2));
    EXPECT_TRUE(NearColor(Pixel(3 * Width() / 4, Height() / 2), eng::Color::Green()))
        << Describe(Pixel(3 * Width() / 4, Height() / 2));
  }
}

}  // namespace
