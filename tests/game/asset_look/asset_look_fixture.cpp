/*
 * Draws game templates in a scene made afresh for each test and turns the frame into pixels that
 * tests can sample. The constructor loads the layers and the stone table, SetUp adds the game
 * scene, camera and ground, and tests then go through Load, LookAt and Render before asking
 * ScreenOf where to look in the Shot. The GL context, asset folder, component registry and prefab
 * cache are shared by the whole process, while the world and tables belong to one fixture.
 */
#include "asset_look_fixture.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "build_settings.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/prefab.h"
#include "engine/assets/prefab_cache.h"
#include "engine/assets/prefab_instantiator.h"
#include "engine/registry/engine_asset_folder.h"
#include "engine/registry/project_settings.h"
#include "engine/render/render_system.h"
#include "engine/rig/virtual_camera.h"
#include "game/core/gf.h"
#include "game/data/stone_table.h"
#include "game/procedures/game_registration.h"
#include "support/offscreen_gl.h"
#include "support/pixel_readback.h"

namespace asset_look {
namespace {

std::string AssetsRoot() { return std::string(build_settings::kSourceDir) + "/assets"; }

// One context for the whole program: text atlases belong to the context they were made in.
testing_support::OffscreenGl& Gl() { return testing_support::SharedOffscreenGl(kWidth, kHeight); }

eng::EngineAssetFolder& Folder() {
  static eng::EngineAssetFolder folder(AssetsRoot());
  return folder;
}

// Process-wide, as in the launcher: the same component types and texture sources for every test.
const eng::ComponentRegistry& Registry() {
  static eng::ComponentRegistry registry;
  // A static initialiser runs once, so the types are registered on the first call only, however
  // many templates are loaded.
  static const bool filled = [] {
    game::RegisterGameComponents(registry, Folder().Sources());
    return true;
  }();
  (void)filled;
  return registry;
}

eng::PrefabCache& Prefabs() {
  static eng::PrefabCache cache;
  return cache;
}

// Skips the '#' and reads two digits: channel 1 of "#FF8C2A" is "8C", 140.
int Channel(const char* hex, int i) { return std::stoi(std::string(hex + 1 + 2 * i, 2), nullptr, 16); }

}  // namespace

// A point off the screen reads the nearest edge pixel.
eng::Color32 Shot::At(int x, int y) const {
  x = std::clamp(x, 0, kWidth - 1);
  y = std::clamp(y, 0, kHeight - 1);
  return pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
}

// Clips the square to the frame instead of clamping each point, so no pixel counts twice. Radius
// 12 covers at most 25 x 25 = 625 pixels, and fewer at an edge.
int Shot::Count(int x, int y, int radius, const std::function<bool(eng::Color32)>& pred) const {
  int n = 0;
  for (int py = std::max(0, y - radius); py <= std::min(kHeight - 1, y + radius); ++py) {
    for (int px = std::max(0, x - radius); px <= std::min(kWidth - 1, x + radius); ++px) {
      if (pred(pixels[static_cast<size_t>(py) * kWidth + static_cast<size_t>(px)])) ++n;
    }
  }
  return n;
}

AssetLook::AssetLook() {
  // Loaded once per process, but the result is checked in each test.
  static const bool layers = eng::ProjectSettings::LoadFile(AssetsRoot() + "/ProjectSettings.json").has_value();
  EXPECT_TRUE(layers) << "assets/ProjectSettings.json does not load";
  std::ifstream in(AssetsRoot() + "/DataTable/StoneTable.txt");
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  EXPECT_TRUE(tables_.ParseData(*tables_.CreateDataTable<game::StoneTable>(), text.str(), nullptr, error)) << error;
  game::GF::DataTable = &tables_;
}

AssetLook::~AssetLook() {
  // Nodes go while game::GF::DataTable still points to the table.
  world_.reset();
  game::GF::ResetRegistry();
}

void AssetLook::SetUp() {
  ASSERT_TRUE(Gl().Ok()) << "these shots need GL: " << Gl().Error();
  world_->GetScreen().SetSize(kWidth, kHeight);
  eng::RenderSystem::Of(*world_);
  // The game scene itself gives the camera rig and the sunlight, so the shots light things as play does.
  std::shared_ptr<const eng::Prefab> scene = Prefabs().Load(AssetsRoot() + "/Scene/Game.scene");
  ASSERT_NE(scene, nullptr);
  eng::PrefabInstantiator instantiator(Registry());
  ASSERT_NE(instantiator.Instantiate(*scene, *world_), nullptr) << Complaints();
  camera_ = eng::Camera::Main(*world_);
  ASSERT_NE(camera_, nullptr);
  eng::Node* ground = Load("Ground");
  ASSERT_NE(ground, nullptr) << Complaints();
  ground->SetLocalScale({80.0f, 1.0f, 80.0f});
  LookAt(eng::Vec3(0.0f));
}

eng::Node* AssetLook::Load(const std::string& name, const eng::Vec3& position, float yaw) {
  const std::string folder = AssetsRoot() + "/Prefabs/Entity";
  std::shared_ptr<const eng::Prefab> prefab = Prefabs().Load(folder + "/" + name + ".prefab");
  if (!prefab) return nullptr;
  eng::PrefabInstantiator instantiator(Registry(), Prefabs().ResolverFor(folder));
  eng::Node* root = instantiator.Instantiate(*prefab, *world_);
  // Replaces the root's own position and rotation; its scale stays as the template has it.
  if (root) root->SetPositionAndRotation(position, eng::Euler(eng::Vec3(0.0f, yaw, 0.0f)));
  return root;
}

void AssetLook::LookAt(const eng::Vec3& target, const eng::Vec3& offset) {
  eng::Node* follower = world_->FindNode("Game/FollowerVCamera");
  ASSERT_NE(follower, nullptr);
  eng::Node* marker = world_->FindNode("LookTarget");
  if (!marker) marker = world_->CreateNode("LookTarget");
  marker->SetPosition(target);
  auto* vcam = follower->GetComponent<eng::VirtualCamera>();
  ASSERT_NE(vcam, nullptr);
  vcam->SetFollowOffset(offset);
  // Without damping the camera need not catch up over several frames, and Render runs only two by
  // default.
  vcam->SetDamping(eng::Vec3(0.0f));
  vcam->SetFollow(marker);
  vcam->SetLookAt(marker);
}

Shot AssetLook::Render(const std::string& name, int frames) {
  for (int i = 0; i < frames; ++i) world_->Step(1.0f / 60.0f);
  testing_support::Pixels read = testing_support::ReadWindow(kWidth, kHeight);
  EXPECT_EQ(read.rgba.size(), static_cast<size_t>(kWidth) * kHeight) << "no frame read back";
  testing_support::SaveShot(read, name);
  Shot shot;
  shot.pixels = std::move(read.rgba);
  // Keeps At and Count within bounds even when the read-back failed and came back short.
  shot.pixels.resize(static_cast<size_t>(kWidth) * kHeight);
  return shot;
}

// Uses the camera as it stands now, so call it after the Render whose shot is sampled.
eng::Vec2 AssetLook::ScreenOf(const eng::Vec3& world) const {
  const eng::Vec3 s = camera_->WorldToScreenPoint(world);
  return {s.x, s.y};
}

std::string AssetLook::Complaints() const {
  std::string out;
  for (const eng::LogCapture::Entry& e : log_->Entries()) {
    if (e.level >= eng::LogLevel::Warning) out += e.text + "\n";
  }
  return out;
}

std::shared_ptr<eng::RenderTexture> HeightMap() { return Folder().FindRenderTexture("HeightMap"); }

bool IsBright(eng::Color32 c) { return std::max({c.r, c.g, c.b}) > 200; }

bool IsNearlyBlack(eng::Color32 c) { return std::max({c.r, c.g, c.b}) < 30; }

// The channels are parsed once and captured by value, so `hex` need not outlive the call.
// "#FFC23D" with tolerance 60 accepts red from 195, green 134 to 254 and blue 1 to 121.
std::function<bool(eng::Color32)> Near(const char* hex, int tolerance) {
  const int r = Channel(hex, 0), g = Channel(hex, 1), b = Channel(hex, 2);
  return [=](eng::Color32 c) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
  };
}

bool Reddish(eng::Color32 c, int margin) { return c.r > c.g + margin && c.r > c.b + margin; }

// Blue needs to trail by only half the margin: at 40, green must lead red by more than 40 and blue
// by more than 20.
bool Greenish(eng::Color32 c, int margin) { return c.g > c.r + margin && c.g > c.b + margin / 2; }

bool Bluish(eng::Color32 c, int margin) { return c.b > c.r + margin && c.b > c.g + margin / 2; }

bool Yellowish(eng::Color32 c) { return c.r > 180 && c.g > 140 && c.b < c.g - 60; }

std::string Describe(eng::Color32 c) { return fmt::format("rgb({}, {}, {})", c.r, c.g, c.b); }

}  // namespace asset_look
