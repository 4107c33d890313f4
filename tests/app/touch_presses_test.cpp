// Presses and drags of a player on level 1, through SDL mouse events pushed into the real host's event
// loop, headless, drawn and with drawing off: every press outside a button starts the on-screen stick
// and steers the vehicle, and no press on a button does. The gestures are seeded and varied the way a person's hand is: a press
// that lands in the frame its predecessor's release does, a first motion in the press's own frame,
// short and long holds.
#include <SDL.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/game_launcher.h"
#include "build_settings.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/platform/app_host.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_geometry.h"
#include "game/vehicles/player_entity.h"
#include "game/world/level_entity.h"
#include "support/temp_folder.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Gesture {
  eng::Vec2 at{0.0f};        // screen pixels from the lower left
  eng::Vec2 drag{0.0f};      // where the drag ends, from `at`
  int holdFrames = 3;        // frames from the press to the release
  int gapFrames = 1;         // frames after the release before the next press; 0: both in one frame
  bool moveAtPress = false;  // the first motion arrives in the press's own frame
};

// What one gesture did.
struct Outcome {
  bool stickPressed = false;  // the stick took the press
  bool steered = false;       // the stick's axes left zero
  bool vehicleMoved = false;  // the vehicle's drive direction left zero
};

// Drawn and undrawn (--no-draw): the UI's hit tests do not wait for a draw.
class TouchPresses : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    options_.headless = true;
    options_.draw = GetParam();
    options_.width = 270;
    options_.height = 480;
    options_.targetFrameRate = 0;
    host_.emplace(options_);
    ASSERT_TRUE(host_->Start());
    app::GameLaunch launch{data_.Root(), fw::ResourceMode::DevResources,
                           std::string(build_settings::kSourceDir) + "/assets", 0, ""};
    launch.playLevel.level = 1;
    launch.virtualClock = true;
    launcher_.emplace(*host_, launch);
    ASSERT_TRUE(launcher_->Start());
  }
  void TearDown() override {
    launcher_.reset();
    if (host_) host_->Shutdown();
  }

  eng::World& World() { return host_->GetWorld(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) host_->RunFrames(1, kFrame, [&] { launcher_->BetweenFrames(); });
  }
  eng::Joystick* Stick() {
    const auto& sticks = eng::Joystick::EnabledIn(World());
    return sticks.empty() ? nullptr : sticks.front();
  }
  static game::PlayerEntity* Vehicle() {
    game::LevelEntity* level = game::LevelEntity::Instance();
    return level ? level->Player() : nullptr;
  }
  // Frames until the vehicle steers and the HUD's buttons answer.
  bool UntilPlaying() {
    for (int i = 0; i < 1200; ++i) {
      if (Stick() && Vehicle() && Vehicle()->Steerable() && HudButton("UpgradeButton")) {
        Frames(30);  // the HUD's opening fade
        return true;
      }
      Frames(1);
    }
    return false;
  }

  eng::Button* HudButton(const std::string& name) {
    for (size_t r = 0; r < World().RootCount(); ++r) {
      for (eng::Button* b : World().Root(r)->GetComponentsInChildren<eng::Button>()) {
        if (b->GetNode().Name() == name && b->IsActiveAndEnabled()) return b;
      }
    }
    return nullptr;
  }
  // Whether `screen` lies in the rect of an active button, shrunk (< 1) or grown (> 1) about its
  // centre by `scale`.
  bool OnAnyButton(const eng::Vec2& screen, float scale) {
    for (size_t r = 0; r < World().RootCount(); ++r) {
      for (eng::Button* b : World().Root(r)->GetComponentsInChildren<eng::Button>()) {
        if (!b->IsActiveAndEnabled()) continue;
        if (Inside(*b, screen, scale)) return true;
      }
    }
    return false;
  }
  static bool Inside(const eng::Button& button, const eng::Vec2& screen, float scale) {
    const auto* rect = button.GetNode().GetComponent<eng::RectTransform>();
    eng::Vec2 local;
    if (!rect || !eng::ScreenToLocalPoint(button.GetNode(), screen, local)) return false;
    const eng::UiRect r = rect->Rect();
    const eng::Vec2 centre = r.Center();
    const eng::Vec2 half = r.Size() * 0.5f * scale;
    return std::abs(local.x - centre.x) <= half.x && std::abs(local.y - centre.y) <= half.y;
  }

  // SDL's window coordinates of an engine screen point.
  std::array<int, 2> WindowPoint(const eng::Vec2& screen) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(host_->Window(), &ww, &wh);
    SDL_GL_GetDrawableSize(host_->Window(), &dw, &dh);
    const float sx = static_cast<float>(dw) / static_cast<float>(ww > 0 ? ww : 1);
    const float sy = static_cast<float>(dh) / static_cast<float>(wh > 0 ? wh : 1);
    return {static_cast<int>(screen.x / sx), static_cast<int>((static_cast<float>(dh) - screen.y) / sy)};
  }
  void PushButton(const eng::Vec2& screen, bool down) {
    const auto [x, y] = WindowPoint(screen);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  void PushMotion(const eng::Vec2& screen, bool held) {
    const auto [x, y] = WindowPoint(screen);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = held ? SDL_BUTTON_LMASK : 0;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
  }

  // Plays one gesture; its release is pushed but (with no gap) not yet stepped.
  Outcome Play(const Gesture& g) {
    Outcome out;
    auto observe = [&] {
      if (eng::Joystick* stick = Stick()) {
        out.stickPressed = out.stickPressed || stick->Pressed();
        out.steered = out.steered || glm::length(stick->Direction()) > 0.0f;
      }
      if (game::PlayerEntity* v = Vehicle()) out.vehicleMoved = out.vehicleMoved || glm::length(v->MoveDir()) > 0.0f;
    };
    PushMotion(g.at, false);
    PushButton(g.at, true);
    for (int i = 1; i <= g.holdFrames; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(g.holdFrames);
      if (i > 1 || g.moveAtPress) PushMotion(g.at + g.drag * t, true);
      Frames(1);
      observe();
    }
    PushButton(g.at + g.drag, false);
    Frames(g.gapFrames);
    // The press steered until it was let go: the vehicle's direction is set by the physics step after.
    if (g.gapFrames > 0) observe();
    return out;
  }

  // Closes what a press on the HUD's settings button opened: the game stands still under a dialog.
  void BackToPlay() {
    for (int i = 0; i < 10 && World().GetTime().TimeScale() <= 0.0f; ++i) {
      for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        e.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&e);
        Frames(1);
      }
      Frames(30);
    }
  }

  testing_support::TempFolder data_;
  eng::HostOptions options_;
  std::optional<eng::AppHost> host_;
  std::optional<app::GameLauncher> launcher_;
};

TEST_P(TouchPresses, EveryPressOffTheButtonsSteersAndNoneOnThemDoes) {
  ASSERT_TRUE(UntilPlaying()) << "level 1 never started";
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(host_->Window(), &w, &h);
  std::mt19937 random(19);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::uniform_int_distribution<int> hold(3, 8), gap(0, 2);
  const float radius = static_cast<float>(w) * 0.25f;

  int offButtons = 0, onButtons = 0;
  std::vector<std::string> ignored, stolen;
  int previousGap = 1;
  for (int n = 0; n < 100; ++n) {
    ASSERT_NE(Stick(), nullptr) << "the level ended after " << n << " presses";
    Gesture g;
    g.at = {unit(random) * static_cast<float>(w), unit(random) * static_cast<float>(h)};
    const float angle = unit(random) * 6.2831853f;
    g.drag = eng::Vec2(std::cos(angle), std::sin(angle)) * radius * (0.4f + 0.6f * unit(random));
    g.holdFrames = hold(random);
    g.gapFrames = gap(random);
    g.moveAtPress = unit(random) < 0.5f;
    // On a button's rim a frame's pulse decides; those presses are played but not judged.
    const bool onButton = OnAnyButton(g.at, 0.9f);
    const bool nearButton = OnAnyButton(g.at, 1.1f);
    const Outcome out = Play(g);
    const std::string what = "press " + std::to_string(n) + " at (" + std::to_string(static_cast<int>(g.at.x)) + ", " +
                             std::to_string(static_cast<int>(g.at.y)) + "), held " + std::to_string(g.holdFrames) +
                             ", gap " + std::to_string(g.gapFrames) +
                             (previousGap == 0 ? ", pressed as the last let go" : "") +
                             (g.moveAtPress ? ", moved at once" : "");
    previousGap = g.gapFrames;
    if (onButton) {
      ++onButtons;
      if (out.stickPressed) stolen.push_back(what);
    } else if (!nearButton) {
      ++offButtons;
      if (!out.stickPressed || !out.steered || !out.vehicleMoved) {
        ignored.push_back(what + (out.stickPressed ? "" : ": no stick") + (out.steered ? "" : ": no axes") +
                          (out.vehicleMoved ? "" : ": vehicle still"));
      }
    }
    if (World().GetTime().TimeScale() <= 0.0f) {
      Frames(1);
      BackToPlay();
    }
  }
  Frames(2);
  EXPECT_GT(offButtons, 80);
  std::string list;
  for (const std::string& s : ignored) list += "\n  " + s;
  EXPECT_TRUE(ignored.empty()) << ignored.size() << " of " << offButtons << " presses off the buttons ignored:" << list;
  list.clear();
  for (const std::string& s : stolen) list += "\n  " + s;
  EXPECT_TRUE(stolen.empty()) << stolen.size() << " of " << onButtons
                              << " presses on a button started the stick:" << list;
}

// The HUD's upgrade button, affordable or not: a press on it, dragged off at once or held still, is
// the button's and never the stick's.
TEST_P(TouchPresses, APressOnTheUpgradeButtonNeverStartsTheStick) {
  ASSERT_TRUE(UntilPlaying()) << "level 1 never started";
  eng::Button* upgrade = HudButton("UpgradeButton");
  ASSERT_NE(upgrade, nullptr);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> within(-0.3f, 0.3f), unit(0.0f, 1.0f);
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(host_->Window(), &w, &h);
  std::vector<std::string> stolen;
  for (int n = 0; n < 20; ++n) {
    ASSERT_NE(Stick(), nullptr) << "the level ended after " << n << " presses";
    const auto* rect = upgrade->GetNode().GetComponent<eng::RectTransform>();
    ASSERT_NE(rect, nullptr);
    Gesture g;
    const eng::Vec2 size = rect->Rect().Size();
    eng::Vec2 screen;
    ASSERT_TRUE(eng::LocalToScreenPoint(
        upgrade->GetNode(), rect->Rect().Center() + eng::Vec2(within(random), within(random)) * size, screen));
    g.at = screen;
    // Off the button towards the screen's middle, where the stick would listen.
    g.drag = (eng::Vec2(static_cast<float>(w), static_cast<float>(h)) * 0.5f - g.at) * (0.3f + 0.5f * unit(random));
    g.holdFrames = 2 + n % 4;
    g.gapFrames = n % 3;
    g.moveAtPress = n % 2 == 0;
    const Outcome out = Play(g);
    if (out.stickPressed) stolen.push_back("press " + std::to_string(n) + (g.moveAtPress ? ", moved at once" : ""));
    if (World().GetTime().TimeScale() <= 0.0f) BackToPlay();
  }
  Frames(2);
  std::string list;
  for (const std::string& s : stolen) list += "\n  " + s;
  EXPECT_TRUE(stolen.empty()) << stolen.size() << " of 20 presses on the upgrade button started the stick:" << list;
}

INSTANTIATE_TEST_SUITE_P(Drawing, TouchPresses, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Drawn" : "Undrawn"; });

}  // namespace
