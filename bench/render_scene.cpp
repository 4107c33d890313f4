// Frame time of a busy level: 5,000 instanced cubes (ore fragments) on a lit, shadowed ground under a
// high follow camera, plus 50 interface widgets drawn by an orthographic UI camera, offscreen at
// 540 x 960. The widgets are the renderer's own alpha-blended sprites, standing in for UI canvases.
// Each iteration is one world frame and ends waiting for GL, so the time includes the GPU's work.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/window_target.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Owns a hidden window and its OpenGL ES 3.0 context. The constructor stops at the first step that
// fails and leaves context_ null, so Ok() must be checked before anything draws.
class OffscreenContext {
 public:
  OffscreenContext() {
    // SDL reads this variable when video starts, so it has to be set before SDL_InitSubSystem. A
    // driver already chosen in the environment is kept.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    // The GL attributes only count for windows and contexts created after them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow("bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (context_) SDL_GL_MakeCurrent(window_, context_);
  }
  ~OffscreenContext() {
    // The context goes before the window it was made for; either may be null after a failed start.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  bool Ok() const { return context_ != nullptr; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

void BuildScene(eng::World& world, bool shadows) {
  world.GetScreen().SetSize(kWidth, kHeight);
  constexpr int kUiLayer = eng::Layers::kUI;

  eng::Node* camNode = world.CreateNode("Main Camera");
  camNode->SetPosition({0, 14, -12});
  camNode->LookAt({0, 0, 2});
  auto* main = camNode->AddComponent<eng::Camera>();
  // The two cameras split the layers between them: this one leaves out the UI layer and the UI
  // camera draws nothing else, so no widget is drawn twice.
  main->SetCullingMask(~eng::Layers::Bit(kUiLayer));
  main->SetFarClipPlane(200.0f);

  eng::Node* sun = world.CreateNode("Sun");
  sun->SetEulerAngles({50, 30, 0});
  sun->AddComponent<eng::Light>()->SetShadows(shadows);

  auto groundMat = eng::Material::Create(eng::ShaderKind::Lit);
  groundMat->SetColor(eng::Color(0.9f, 0.78f, 0.55f));
  eng::Node* ground = world.CreateNode("Ground");
  ground->SetPosition({0, -0.5f, 0});
  ground->SetLocalScale({70, 1, 70});
  auto* groundRenderer = ground->AddComponent<eng::MeshRenderer>();
  groundRenderer->SetMesh(eng::Primitives::Box());
  groundRenderer->SetSharedMaterial(groundMat);
  groundRenderer->SetCastShadows(false);

  auto ore = eng::Material::Create(eng::ShaderKind::Lit);
  ore->SetColor(eng::Color(1.0f, 0.78f, 0.15f));
  ore->SetColor("_EmissionColor", eng::Color(0.15f, 0.1f, 0.0f));
  // All the cubes share one mesh and one material, which is what lets them be drawn as instances;
  // a material for each cube would break up the batches.
  const auto cube = eng::Primitives::Box();
  for (int i = 0; i < 5000; ++i) {
    eng::Node* n = world.CreateNode("Fragment");
    // A grid of 100 by 50. For example i = 4999 gives x = 99 and z = 49, placed at (14.7, 0.3,
    // 8.7).
    const int x = i % 100, z = i / 100;
    n->SetPosition({(x - 50) * 0.3f, 0.1f + (i % 3) * 0.2f, (z - 20) * 0.3f});
    n->SetLocalScale(eng::Vec3(0.2f));
    // 37 and 360 have no common factor, so the yaw takes 360 different whole degrees before it
    // repeats.
    n->SetEulerAngles({0, static_cast<float>((i * 37) % 360), 0});
    auto* r = n->AddComponent<eng::MeshRenderer>();
    r->SetMesh(cube);
    r->SetSharedMaterial(ore);
  }

  eng::Node* uiNode = world.CreateNode("UI Camera");
  uiNode->SetPosition({0, 0, -10});
  auto* ui = uiNode->AddComponent<eng::Camera>();
  ui->SetOrthographic(true);
  ui->SetOrthographicSize(6.67f);
  // Clearing depth alone keeps the main camera's picture under the translucent widgets.
  ui->SetClearFlags(eng::CameraClearFlags::Depth);
  ui->SetCullingMask(eng::Layers::Bit(kUiLayer));
  ui->SetDepth(1.0f);
  auto panel = eng::Texture2D::Solid(eng::Color(0.1f, 0.1f, 0.15f, 0.7f));
  for (int i = 0; i < 50; ++i) {
    eng::Node* w = world.CreateNode("Widget");
    w->SetLayer(kUiLayer);
    // Five columns from x = -2.8 to 2.8 and ten rows from y = -5.85 to 5.85. i / 5 is an integer
    // division, so five widgets in a row share one height.
    w->SetPosition({(i % 5 - 2) * 1.4f, (i / 5 - 4.5f) * 1.3f, 0.0f});
    auto* s = w->AddComponent<eng::SpriteRenderer>();
    s->SetSize({1.2f, 0.5f});
    s->SetTexture(panel);
    s->SetSortingOrder(i);
  }
}

void BM_RenderScene(benchmark::State& state) {
  OffscreenContext context;
  if (!context.Ok()) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  // Declared after the context, so the world is destroyed first, while the GL context still
  // exists.
  eng::World world;
  BuildScene(world, state.range(0) != 0);
  // Warm-up frames outside the timed loop, so first-use work is not measured.
  world.RunFrames(3, 1.0f / 60.0f);
  for (auto _ : state) {
    world.Step(1.0f / 60.0f);
    // GL calls may return before the drawing is done; without this wait the loop would mostly time
    // the submission.
    eng::WaitForGl();
  }
  // Read once after the loop, so the counters describe a single frame, not a sum. Nothing in the
  // scene moves, so one frame stands for the others.
  const eng::RenderStats& stats = eng::RenderSystem::Of(world).Stats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.counters["shadow_triangles"] = static_cast<double>(stats.shadowTriangles);
  state.counters["instances"] = static_cast<double>(stats.instances);
}

}  // namespace

// Wall-clock time is needed because CPU time would miss what the thread spends waiting for GL.
BENCHMARK(BM_RenderScene)->ArgName("shadows")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
