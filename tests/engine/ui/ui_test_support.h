// Shared pieces of the UI tests: one offscreen GL context for the whole program, canvases built in
// code, camera matrices, drawing every canvas the way the renderer does, reading pixels back.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/custom_drawable.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "support/offscreen_gl.h"
#include "support/pixel_readback.h"

namespace ui_test {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The program's context, current; a fixture asserts Ok() before it draws.
const testing_support::OffscreenGl& Gl();

// A root canvas on the "UI" layer of a kWidth x kHeight screen, scaled from a 1080 x 1920 reference.
eng::Canvas* MakeCanvas(eng::World& world, eng::CanvasRenderMode mode, const std::string& name = "Canvas");
// A child rect of `parent` with anchors, pivot, anchored position and size.
eng::RectTransform* MakeRect(eng::Node& parent, const std::string& name, eng::Vec2 anchorMin, eng::Vec2 anchorMax,
                             eng::Vec2 anchoredPosition, eng::Vec2 sizeDelta);

// A perspective camera at `position`, turned by `rotation` from looking along +Z (the GL view flips z).
eng::RenderContext PerspectiveContext(eng::Vec3 position = eng::Vec3(0.0f), float fovDegrees = 60.0f,
                                      eng::Quat rotation = eng::IdentityQuat());

// Clears colour and depth, then draws every custom drawable of the world by sorting order.
void DrawWorld(eng::World& world, const eng::RenderContext& context, eng::Vec4 clear = {0, 0, 0, 1});

using testing_support::Pixels;
// The whole kWidth x kHeight window.
Pixels ReadPixels();
// Saves under ORE_TEST_SHOTS, when set, for a look.
std::string SavePng(const Pixels& p, const std::string& name);

// One frame with input fed the way the platform does it.
void Frame(eng::World& world, const std::function<void(eng::Input&)>& feed = nullptr);
// Press and release at a screen point over two frames.
void Tap(eng::World& world, eng::Vec2 screen);

}  // namespace ui_test
