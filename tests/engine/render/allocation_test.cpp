// A steady scene draws its frames without touching the heap.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/time.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

// Counts every allocation of this test program. AddressSanitizer brings its own allocator, which
// this must not replace; the test is skipped there.
#ifndef __SANITIZE_ADDRESS__
#define ORE_COUNTING_ALLOCATOR 1
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

class Allocations : public render_test::RenderTest {
 protected:
  Allocations() : RenderTest(128, 128) {}
};

// Changes a material every frame, as the drum's glow and a weapon's blink do.
struct Pulse : eng::Component {
  eng::Renderer* target = nullptr;
  void Update() override {
    const float t = GetTime().GameTime();
    for (const auto& m : target->Materials()) m->SetColor("_EmissionColor", eng::Color(t - static_cast<int>(t), 0, 0));
  }
};

// A UI canvas stand-in: what a custom drawable costs the renderer.
struct Overlay : eng::CustomDrawable {
  int draws = 0;
  void Draw(const eng::RenderContext&) override { ++draws; }
};

TEST_F(Allocations, SteadyFramesAllocateNothing) {
#ifndef ORE_COUNTING_ALLOCATOR
  GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
#endif
  eng::Camera* camera = MakeCamera({0, 8, -8});
  camera->GetNode().LookAt({0, 0, 0});
  camera->SetDepthTextureEnabled(true);
  world_.CreateNode("Sun")->AddComponent<eng::Light>()->GetNode().SetEulerAngles({50, -30, 0});
  MakeBox({0, -0.5f, 0}, Lit(eng::Color(0.9f, 0.8f, 0.6f)), eng::Vec3(20, 1, 20));
  auto ore = Lit(eng::Color(1.0f, 0.8f, 0.1f));
  for (int i = 0; i < 200; ++i) MakeBox({(i % 20) * 0.5f - 5.0f, 0.2f, (i / 20) * 0.5f - 2.5f}, ore, eng::Vec3(0.2f));
  MakeBox({0, 1, 0}, Unlit(eng::Color(0, 0, 1, 0.5f), eng::BlendMode::Alpha));
  auto* badge = world_.CreateNode("Badge")->AddComponent<eng::SpriteRenderer>();
  badge->SetBillboard(true);
  badge->SetTexture(eng::Texture2D::Solid(eng::Color::Green()));
  eng::MeshRenderer* drum = MakeBox({2, 0.5f, 0}, Lit(eng::Color::Red()));
  for (eng::Renderer* r : {static_cast<eng::Renderer*>(badge), static_cast<eng::Renderer*>(drum)}) {
    world_.CreateNode("Pulse")->AddComponent<Pulse>()->target = r;
  }
  auto* sparks = world_.CreateNode("Sparks")->AddComponent<eng::ParticleSystem>();
  sparks->SetRateOverTime(100.0f);
  sparks->SetStartLifetime(0.5f);
  auto soft = sparks->DefaultMaterial()->Clone();
  soft->SetFloat("_InvFade", 1.0f);
  sparks->SetSharedMaterial(soft);
  auto* overlay = world_.CreateNode("Canvas")->AddComponent<Overlay>();

  world_.RunFrames(60, 1.0f / 60.0f);  // lists and particle pools reach their size
  const long before = gAllocations.load();
  ASSERT_GT(before, 0) << "the counting allocator is not in use";
  world_.RunFrames(30, 1.0f / 60.0f);
  EXPECT_EQ(gAllocations.load() - before, 0);
  EXPECT_GT(eng::RenderSystem::Of(world_).Stats().shadowDrawCalls, 0);
  EXPECT_NE(camera->DepthTexture(), nullptr);
  EXPECT_EQ(overlay->draws, 90);
}

}  // namespace
