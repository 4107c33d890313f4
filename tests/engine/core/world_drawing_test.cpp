#include <gtest/gtest.h>

#include <array>

#include "engine/core/world.h"

namespace {

// Drawing off leaves out the render hooks, and only them: input, fixed steps, tweens, the camera
// rig's phase and the layout run as in a drawn frame.
TEST(WorldDrawing, DrawingOffSkipsOnlyTheRenderHooks) {
  constexpr std::array<eng::Phase, 6> kPhases = {eng::Phase::Input,          eng::Phase::FixedStep, eng::Phase::Tween,
                                                 eng::Phase::PostLateUpdate, eng::Phase::Layout,    eng::Phase::Render};
  for (const bool drawing : {true, false}) {
    SCOPED_TRACE(drawing ? "drawing on" : "drawing off");
    eng::World world;
    std::array<int, kPhases.size()> runs{};
    for (size_t i = 0; i < kPhases.size(); ++i) world.AddHook(kPhases[i], [&runs, i] { ++runs[i]; });
    world.SetDrawing(drawing);
    world.Step(eng::Time::kFixedDeltaTime);
    for (size_t i = 0; i + 1 < kPhases.size(); ++i) EXPECT_EQ(runs[i], 1) << "phase " << i;
    EXPECT_EQ(runs.back(), drawing ? 1 : 0);
  }
}

}  // namespace
