// Counts heap allocations made inside the tween phase once a set of tweens is running.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "tween_fixture.h"

namespace {
long gAllocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using eng::Vec3;

TEST(TweenAllocation, SteadyFramesDoNotAllocate) {
  eng::World world;
  long before = 0, during = 0;
  // Hooks of one phase run in the order they were added: these two bracket the manager's.
  world.AddHook(eng::Phase::Tween, [&] { before = gAllocations; });
  auto& tweens = eng::TweenManager::Of(world);
  world.AddHook(eng::Phase::Tween, [&] { during += gAllocations - before; });

  eng::Node* a = world.CreateNode("a");
  eng::Node* b = world.CreateNode("b");
  float alpha = 0.0f;
  int ticks = 0;
  tweens.Jump(a, Vec3(5, 0, 5), 2.0f, 2, 0.3f).SetLoops(-1);
  tweens.Rotate(b, eng::Euler(0, 170, 0), 0.5f).SetLoops(-1);
  tweens.To([&] { return alpha; }, [&](float v) { alpha = v; }, 1.0f, 0.2f).SetLoops(-1).OnUpdate([&] { ++ticks; });
  eng::Sequence s = tweens.CreateSequence();
  s.Append(tweens.Scale(b, Vec3(2), 0.1f))
      .AppendInterval(0.05f)
      .AppendCallback([&] { ++ticks; })
      .Append(tweens.Scale(b, Vec3(1), 0.1f))
      .SetLoops(-1);

  world.RunFrames(3, 0.02f);  // the first frames settle the lists
  during = 0;
  world.RunFrames(100, 0.02f);
  EXPECT_EQ(during, 0);
  EXPECT_GT(ticks, 100);
}

// Tweens made and ended again and again, as each collected fragment does, with callbacks holding
// shared state: once the pool holds the peak count no frame allocates.
TEST(TweenAllocation, TweensMadeEachFrameReuseEndedOnesStates) {
  eng::World world;
  auto& tweens = eng::TweenManager::Of(world);
  eng::Node* n = world.CreateNode("n");
  auto token = std::make_shared<int>(0);
  world.AddHook(eng::Phase::Input, [&] {
    tweens.Scale(n, Vec3(2), 0.1f).SetEase(eng::Ease::InCubic);
    tweens.LocalRotate(n, eng::IdentityQuat(), 0.1f);
    tweens.LocalJump(n, Vec3(1, 2, 3), 2.0f, 1, 0.1f).OnComplete([token] { ++*token; });
    tweens.CreateSequence().Append(tweens.Move(n, Vec3(1), 0.06f)).AppendCallback([token] { ++*token; });
  });
  world.RunFrames(20, 0.02f);
  const long before = gAllocations;
  world.RunFrames(100, 0.02f);
  EXPECT_EQ(gAllocations - before, 0);
  EXPECT_GT(*token, 200);
}

}  // namespace
