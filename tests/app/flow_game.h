// The real game on the real launcher, headless, from a copy of the assets, for the level-flow tests.
// Forms the copy does not have yet (the menu, the HUD, the game-over screen) are filled in with the
// smallest stand-ins: a form with the template buttons the flow relies on and nothing else.
#pragma once

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/autopilot.h"
#include "app/game_launcher.h"
#include "app/player_io.h"
#include "build_settings.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/field_reader.h"
#include "engine/core/node.h"
#include "engine/platform/app_host.h"
#include "engine/ui/button.h"
#include "framework/ui_form/ui_component.h"
#include "game/core/fsm_extension.h"
#include "game/core/gf.h"
#include "game/procedures/game_over_procedure.h"
#include "game/progress/user_data_component.h"
#include "game/ui/ui_form_base.h"

namespace flow_test {

// The procedure running now as T; null when another one runs.
template <typename T>
T* Current() {
  return game::GF::Fsm ? dynamic_cast<T*>(game::FsmExtension::GetCurrentProcedure(*game::GF::Fsm)) : nullptr;
}

// The analytics events that carry a level, as "name:levelID", in the file's order.
inline std::vector<std::string> LevelEvents(const std::string& analytics) {
  std::vector<std::string> out;
  size_t at = 0;
  while ((at = analytics.find("\"name\":\"", at)) != std::string::npos) {
    at += 8;
    const std::string name = analytics.substr(at, analytics.find('"', at) - at);
    const size_t id = analytics.find("\"levelID\":\"", at);
    const size_t lineEnd = analytics.find('\n', at);
    if (id == std::string::npos || id > lineEnd) continue;
    out.push_back(name + ":" + analytics.substr(id + 11, analytics.find('"', id + 11) - id - 11));
  }
  return out;
}

// A button of a form by its tag; null when the form has none.
inline eng::Node* TaggedButton(eng::Node& root, const std::string& tag) {
  for (eng::Button* b : root.GetComponentsInChildren<eng::Button>()) {
    if (b->GetNode().CompareTag(tag)) return &b->GetNode();
  }
  return nullptr;
}

// A form with no behaviour but the base's: the menu and the HUD stand-ins.
class StandInForm : public game::UIFormBase {};

// The result stand-in: "CLAIM" adds the reward and goes on, "RETRY" goes on.
class StandInGameOverForm : public game::UIFormBase {
 public:
  void OnButtonClick(game::UIFormBase& sender, const std::string& btId) override {
    UIFormBase::OnButtonClick(sender, btId);
    auto* over = game::GF::Fsm
                     ? dynamic_cast<game::GameOverProcedure*>(game::FsmExtension::GetCurrentProcedure(*game::GF::Fsm))
                     : nullptr;
    if (!over) return;
    if (btId == "CLAIM" && game::GF::UserData) game::GF::UserData->SetMONEY(game::GF::UserData->MONEY() + 10);
    if (btId == "CLAIM" || btId == "RETRY") over->NextLevel();
  }
};

inline void RegisterStandIns() {
  eng::ComponentRegistry& registry = fw::UIComponent::Registry();
  if (registry.Has("FlowStandInForm")) return;
  registry.Register<StandInForm>("FlowStandInForm",
                                 [](StandInForm& c, eng::FieldReader& f) { game::UIFormBase::ReadFields(c, f); });
  registry.Register<StandInGameOverForm>("FlowStandInGameOverForm", [](StandInGameOverForm& c, eng::FieldReader& f) {
    game::UIFormBase::ReadFields(c, f);
  });
}

// A tagged button at an anchor of the screen.
inline std::string StandInButton(const std::string& tag, float anchorX, float anchorY) {
  std::ostringstream s;
  s << R"({ "name": ")" << tag << R"(", "layer": "UI", "tag": ")" << tag << R"(",
      "components": [
        { "type": "RectTransform", "anchorMin": [)"
    << anchorX << ", " << anchorY << R"(], "anchorMax": [)" << anchorX << ", " << anchorY << R"(],
          "sizeDelta": [260, 160] },
        { "type": "Image", "color": [0.2, 0.6, 0.3, 1] },
        { "type": "Button" }
      ] })";
  return s.str();
}

inline std::string StandInPrefab(const std::string& name, const std::string& form, const std::string& children) {
  return R"({ "name": ")" + name + R"(", "layer": "UI",
    "components": [ { "type": "RectTransform", "stretch": true }, { "type": ")" +
         form + R"(" } ],
    "children": [ )" +
         children + " ] }";
}

class FlowGame : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("orerush_flow_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(DataDir());
    std::filesystem::copy(std::string(build_settings::kSourceDir) + "/assets", Assets(),
                          std::filesystem::copy_options::recursive);
    RegisterStandIns();
    WriteIfMissing("MenuUIForm",
                   StandInPrefab("MenuUIForm", "FlowStandInForm", StandInButton("SETTING", 0.85f, 0.92f)));
    WriteIfMissing("GameUIForm", StandInPrefab("GameUIForm", "FlowStandInForm", ""));
    WriteIfMissing("GameOverUIForm",
                   StandInPrefab("GameOverUIForm", "FlowStandInGameOverForm",
                                 StandInButton("CLAIM", 0.5f, 0.3f) + ", " + StandInButton("RETRY", 0.5f, 0.15f)));
    options_.headless = true;
    options_.width = 270;
    options_.height = 480;
    options_.targetFrameRate = 0;
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  std::string DataDir() const { return (root_ / "data").string(); }
  std::string Assets() const { return (root_ / "assets").string(); }
  std::filesystem::path UIPrefab(const std::string& name) const {
    return root_ / "assets" / "Prefabs" / "UI" / (name + ".prefab");
  }
  void WriteIfMissing(const std::string& name, const std::string& text) const {
    if (!std::filesystem::exists(UIPrefab(name))) std::ofstream(UIPrefab(name)) << text;
  }
  app::GameLaunch Launch() const {
    app::GameLaunch launch{DataDir(), fw::ResourceMode::DevResources, Assets(), 0, ""};
    launch.virtualClock = true;
    return launch;
  }
  std::string ReadData(const std::string& name) const {
    std::ifstream in(root_ / "data" / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Frames until `done` holds: its frame count, or -1 after `limit`.
  static int RunUntil(eng::AppHost& host, app::GameLauncher& launcher, const std::function<bool()>& done, int limit) {
    for (int i = 1; i <= limit; ++i) {
      host.RunFrames(1, kFrame, [&] { launcher.BetweenFrames(); });
      if (done()) return i;
    }
    return -1;
  }
  // A point of the drawable at fractions of its width and height, from the bottom left.
  static eng::Vec2 ScreenAt(eng::AppHost& host, float fx, float fy) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(host.Window(), &w, &h);
    return {fx * static_cast<float>(w), fy * static_cast<float>(h)};
  }
  // A click (down on one frame, up on the next) at a screen point, through the host's event queue.
  static void Tap(eng::AppHost& host, app::GameLauncher& launcher, const eng::Vec2& screen) {
    app::PushMouseButton(host, screen, true);
    host.RunFrames(1, kFrame, [&] { launcher.BetweenFrames(); });
    app::PushMouseButton(host, screen, false);
    host.RunFrames(1, kFrame, [&] { launcher.BetweenFrames(); });
  }

  std::filesystem::path root_;
  eng::HostOptions options_;
};

}  // namespace flow_test
