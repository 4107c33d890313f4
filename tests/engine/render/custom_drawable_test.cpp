// Custom drawables (UI canvases, world texts) drawn by the cameras of their layers.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include "engine/render/custom_drawable.h"
#include "render_fixture.h"

namespace {

using render_test::Describe;
using render_test::NearColor;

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

// Draws a square with raw GL and leaves a mess of state behind, as foreign code may.
struct MessyPainter : eng::CustomDrawable {
  GLint viewport[4] = {};
  GLboolean depthTest = GL_FALSE;
  void Draw(const eng::RenderContext&) override {
    glGetIntegerv(GL_VIEWPORT, viewport);
    depthTest = glIsEnabled(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 8, 8);
    glClearColor(1, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    GLuint vao = 0, buffer = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_ZERO);
    glDepthFunc(GL_NEVER);
    glColorMask(GL_FALSE, GL_TRUE, GL_FALSE, GL_TRUE);
    glActiveTexture(GL_TEXTURE5);
  }
};

class CustomDrawables : public render_test::RenderTest {};

TEST_F(CustomDrawables, DrawnByTheCamerasOfTheirLayersInSortingOrder) {
  std::vector<std::string> log;
  eng::Camera* ui = MakeCamera({0, 0, -10}, "UICamera");
  ui->SetCullingMask(eng::Layers::Bit(eng::Layers::kUI));
  ui->SetOrthographic(true);
  eng::Camera* world = MakeCamera({0, 5, -10}, "MainCamera");
  world->SetCullingMask(~eng::Layers::Bit(eng::Layers::kUI));
  world->SetDepth(-1.0f);
  struct Case {
    const char* name;
    int layer;
    int order;
  };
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
  const eng::RenderContext& hud = recorders[0]->seen.at(0);
  EXPECT_EQ(hud.camera, ui);
  EXPECT_EQ(hud.targetSize, eng::Vec2i(Width(), Height()));
  EXPECT_EQ(hud.cullingMask, ui->CullingMask());
  const eng::Mat4 expected = ui->ProjectionMatrix() * ui->WorldToCameraMatrix();
  for (int c = 0; c < 4; ++c) EXPECT_EQ(hud.viewProjection[c], expected[c]);
  EXPECT_EQ(recorders[4]->seen.at(0).camera, world);

  recorders[1]->GetNode().SetActive(false);
  log.clear();
  world_.Step(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"LevelText", "Splash", "Hud", "Toast"}));
}

TEST_F(CustomDrawables, GetTheViewportAndDepthTestAndCannotBreakLaterDraws) {
  eng::Camera* left = MakeCamera({0, 0, -5}, "Left");
  left->SetRect({0.0f, 0.0f, 0.5f, 1.0f});
  left->SetCullingMask(eng::Layers::Bit(0));
  // Drawn after the painter in the same frame.
  eng::Camera* right = MakeCamera({0, 0, -5}, "Right");
  right->SetRect({0.5f, 0.0f, 0.5f, 1.0f});
  right->SetCullingMask(eng::Layers::Bit(11));
  right->SetDepth(1.0f);
  MakeBox({0, 0, 0}, Unlit(eng::Color::Red()), eng::Vec3(0.5f));
  MakeBox({0, 0, 0}, Unlit(eng::Color::Green()), eng::Vec3(0.5f))->GetNode().SetLayer(11);
  auto* painter = world_.CreateNode("Painter")->AddComponent<MessyPainter>();
  for (int frame = 0; frame < 3; ++frame) {
    world_.Step(0.02f);
    EXPECT_EQ(painter->viewport[2], Width() / 2);
    EXPECT_EQ(painter->depthTest, GL_TRUE);
    // Its square, and both cubes, frame after frame.
    EXPECT_TRUE(NearColor(Pixel(2, 2), eng::Color(1, 1, 0))) << Describe(Pixel(2, 2));
    EXPECT_TRUE(NearColor(Pixel(Width() / 4, Height() / 2), eng::Color::Red()))
        << "frame " << frame << " " << Describe(Pixel(Width() / 4, Height() / 2));
    EXPECT_TRUE(NearColor(Pixel(3 * Width() / 4, Height() / 2), eng::Color::Green()))
        << "frame " << frame << " " << Describe(Pixel(3 * Width() / 4, Height() / 2));
  }
}

}  // namespace
