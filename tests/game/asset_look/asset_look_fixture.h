// Loads the game's entity templates (assets/Prefabs/Entity) through the real prefab loader, with the
// component types the launcher registers and the project's layers, and draws them offscreen in a
// portrait window from the game camera's angle over the level's sand. Every shot is also saved as
// <name>.png under ORE_TEST_SHOTS, to be looked at.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "framework/data_table/data_table_manager.h"
#include "framework/event/event_manager.h"
#include "framework/resource/resource_manager.h"

namespace asset_look {

inline constexpr int kWidth = 540;
inline constexpr int kHeight = 960;

// The frame as read back, rows from the bottom.
struct Shot {
  std::vector<eng::Color32> pixels;
  eng::Color32 At(int x, int y) const;
  // Pixels in the square of half-size `radius` around (x, y) that pass `pred`.
  int Count(int x, int y, int radius, const std::function<bool(eng::Color32)>& pred) const;
};

class AssetLook : public ::testing::Test {
 protected:
  AssetLook();
  ~AssetLook() override;
  void SetUp() override;

  // The template's root under the world, at `position` with yaw `yaw`, or null (the reason is logged).
  eng::Node* Load(const std::string& name, const eng::Vec3& position = eng::Vec3(0.0f), float yaw = 0.0f);
  // The game camera, following `target` at the play view's offset (0, 14, -11).
  void LookAt(const eng::Vec3& target, const eng::Vec3& offset = {0.0f, 14.0f, -11.0f});
  // Runs `frames` frames of 1/60 s, then reads the last one back and saves it.
  Shot Render(const std::string& name, int frames = 2);
  // Where a world point lands on the screen, in pixels from the lower left.
  eng::Vec2 ScreenOf(const eng::Vec3& world) const;
  // Log lines at warning level and above since the fixture was made.
  std::string Complaints() const;

  std::unique_ptr<eng::LogCapture> log_ = std::make_unique<eng::LogCapture>();
  // The game's own stone table, which a stone reads its kind from when it starts.
  fw::EventManager events_;
  fw::ResourceManager resources_{""};
  fw::DataTableManager tables_{events_, resources_};
  std::unique_ptr<eng::World> world_ = std::make_unique<eng::World>();
  eng::Camera* camera_ = nullptr;
};

// The render texture the ground's material reads as its height map, once a template has named it.
std::shared_ptr<eng::RenderTexture> HeightMap();

// Colour tests on read-back pixels.
bool IsBright(eng::Color32 c);
bool IsNearlyBlack(eng::Color32 c);
// Close to `hex` ("#RRGGBB") within `tolerance` on every channel.
std::function<bool(eng::Color32)> Near(const char* hex, int tolerance);
// Strongly of one hue: that channel leads the others by `margin`.
bool Reddish(eng::Color32 c, int margin = 60);
bool Greenish(eng::Color32 c, int margin = 40);
bool Bluish(eng::Color32 c, int margin = 40);
bool Yellowish(eng::Color32 c);
std::string Describe(eng::Color32 c);

}  // namespace asset_look
