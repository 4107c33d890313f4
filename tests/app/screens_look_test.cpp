// The game's screens as a player meets them, on the real host with the build's packs: the menu over its
// level, the drive hint of a first level, the HUD while the vehicle grinds, the settings dialog over the
// HUD with its language row, and the win and loss panels,
// at a small and a tall phone size, in English and in simplified Chinese (stored as the player's
// language, as a restart would find it). Set ORE_TEST_SHOTS to a folder to keep the pictures as
// screens_<screen>_<language>_<w>x<h>.png. The default run takes the small English phone (the forms'
// own look tests cover every size and language); ORE_ALL_SCREENS=1 takes all four pairs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/game_launcher.h"
#include "app/player_io.h"
#include "build_settings.h"
#include "engine/core/node.h"
#include "engine/platform/app_host.h"
#include "engine/render/texture.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_renderer.h"
#include "flow_game.h"
#include "framework/localization/language.h"
#include "framework/setting/setting_manager.h"
#include "framework/ui_form/ui_form.h"
#include "framework/ui_form/ui_manager.h"
#include "game/core/gf.h"
#include "game/procedures/game_over_procedure.h"
#include "game/procedures/game_procedure.h"
#include "game/procedures/menu_procedure.h"
#include "game/progress/setting_extension.h"
#include "game/ui/game_over_ui_form.h"
#include "game/ui/setting_dialog.h"
#include "game/ui/ui_extension.h"
#include "game/world/level_entity.h"
#include "support/temp_folder.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

using flow_test::Current;
using flow_test::TaggedButton;

struct ScreensCase {
  const char* language;
  int width, height;
  bool always;  // in the default run
};

std::string CaseName(const ScreensCase& c) {
  return std::string(c.language) + "_" + std::to_string(c.width) + "x" + std::to_string(c.height);
}

bool IsLight(const eng::Color32& p) { return p.r > 215 && p.g > 215 && p.b > 215; }

class ScreensLook : public ::testing::TestWithParam<ScreensCase> {
 protected:
  void SetUp() override {
    if (!GetParam().always && !std::getenv("ORE_ALL_SCREENS")) GTEST_SKIP() << "ORE_ALL_SCREENS=1 takes this pair";
    options_.headless = true;
    options_.width = GetParam().width;
    options_.height = GetParam().height;
    options_.targetFrameRate = 0;
  }

  app::GameLaunch Launch() const {
    app::GameLaunch launch{data_.Root(), fw::ResourceMode::Package, build_settings::kPacksDir, 0, ""};
    launch.virtualClock = true;
    return launch;
  }

  void Step(int frames = 1) {
    host_->RunFrames(frames, kFrame, [this] { BetweenFrames(); });
  }
  void BetweenFrames() {
    launcher_->BetweenFrames();
    host_->GetWorld().GetInput().SetKeyAxes(drive_);
  }
  int RunUntil(const std::function<bool()>& done, int limit) {
    for (int i = 1; i <= limit; ++i) {
      if (host_->RunFrames(1, kFrame, [this] { BetweenFrames(); }) != 1) return -1;
      if (done()) return i;
    }
    return -1;
  }
  void Tap(const eng::Vec2& at) {
    app::PushMouseButton(*host_, at, true);
    Step();
    app::PushMouseButton(*host_, at, false);
    Step();
  }
  void TapButton(fw::UIForm& form, const std::string& tag) {
    eng::Node* button = TaggedButton(form.GetNode(), tag);
    ASSERT_NE(button, nullptr) << tag;
    eng::Vec2 at;
    ASSERT_TRUE(app::ScreenPointOf(*button, at)) << tag;
    Tap(at);
  }
  static fw::UIForm* TopForm() {
    return game::GF::UI ? game::GF::UI->GetUIForm(game::UIExtension::GetTopUIFormId(*game::GF::UI)) : nullptr;
  }

  // The next frame as the host saves it, read back: under ORE_TEST_SHOTS when set, else in the data folder.
  std::shared_ptr<eng::Texture2D> Shot(const std::string& screen) {
    const std::string name = "screens_" + screen + "_" + CaseName(GetParam());
    const char* folder = std::getenv("ORE_TEST_SHOTS");
    if (folder) std::filesystem::create_directories(folder);
    const std::string path = folder ? std::string(folder) + "/" + name + ".png" : data_.PathOf(name + ".png");
    bool saved = false;
    host_->RequestScreenshot(path, [&saved](bool ok) { saved = ok; });
    Step();
    return saved ? eng::Texture2D::Load(path) : nullptr;
  }
  // Light pixels (letters, icons) inside a UI node's rect on the shot.
  static int LightPixelsIn(const eng::Texture2D& shot, const eng::Node& node) {
    eng::Vec2 at;
    if (!app::ScreenPointOf(node, at)) return -1;
    const int half = shot.Width() / 8;
    int n = 0;
    for (int y = static_cast<int>(at.y) - half / 2; y <= static_cast<int>(at.y) + half / 2; ++y) {
      for (int x = static_cast<int>(at.x) - half; x <= static_cast<int>(at.x) + half; ++x) {
        if (x >= 0 && y >= 0 && x < shot.Width() && y < shot.Height() && IsLight(shot.GetPixel(x, y))) ++n;
      }
    }
    return n;
  }

  // The menu with its level standing and the open middle of the map free for the tap.
  eng::Vec2 ToMenu() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(host_->Window(), &w, &h);
    const eng::Vec2 middle(0.5f * static_cast<float>(w), 0.5f * static_cast<float>(h));
    EXPECT_GT(RunUntil(
                  [&] {
                    auto* menu = Current<game::MenuProcedure>();
                    return menu && menu->IsWaitingForTap() && menu->LvEntity() &&
                           !game::GF::IsPointerOverUIObject(middle);
                  },
                  1200),
              0)
        << "the menu offers a level";
    return middle;
  }
  // Starts the level by the tap and waits for the HUD to stand.
  void Play(const eng::Vec2& openMap) {
    Tap(openMap);
    ASSERT_NE(Current<game::GameProcedure>(), nullptr);
    ASSERT_GT(RunUntil([] { return Current<game::GameProcedure>()->GameUI() != nullptr; }, 300), 0);
    Step(40);  // the HUD's fade
  }
  // Ends the level as its rivals' or the player's destruction does and waits for the result form.
  fw::UIForm* EndLevel(bool win) {
    drive_ = eng::Vec2(0.0f);
    game::LevelEntity* level = Current<game::GameProcedure>()->Level();
    if (!level) return nullptr;
    level->OnGameOver(win);
    fw::UIForm* form = nullptr;
    RunUntil(
        [&] {
          auto* over = Current<game::GameOverProcedure>();
          form = over && game::GF::UI ? game::GF::UI->GetUIForm(over->GameOverViewId()) : nullptr;
          return form != nullptr;
        },
        300);
    Step(60);  // its fade and the reward's count
    return form;
  }

  // The shown panel's title on its ribbon: drawn, and in the player's language.
  static void ExpectResultTitle(fw::UIForm& form, const eng::Texture2D& shot, const std::string& panel,
                                const std::string& text) {
    eng::Node* title = form.GetNode().Find(panel + "/Ribbon/Title");
    ASSERT_NE(title, nullptr) << panel;
    EXPECT_TRUE(title->ActiveInHierarchy()) << panel;
    EXPECT_GT(LightPixelsIn(shot, *title), 30) << panel << "'s title";
    auto* label = title->GetComponent<eng::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), text);
  }

  void Open() {
    host_ = std::make_unique<eng::AppHost>(options_);
    ASSERT_TRUE(host_->Start());
    launcher_ = std::make_unique<app::GameLauncher>(*host_, Launch());
    ASSERT_TRUE(launcher_->Start());
  }
  void Close() {
    launcher_.reset();
    if (host_) host_->Shutdown();
    host_.reset();
  }
  void TearDown() override { Close(); }

  testing_support::TempFolder data_;
  eng::HostOptions options_;
  std::unique_ptr<eng::AppHost> host_;
  std::unique_ptr<app::GameLauncher> launcher_;
  eng::Vec2 drive_{0.0f};
};

TEST_P(ScreensLook, EveryScreenDrawsInThePlayersLanguage) {
  const ScreensCase& c = GetParam();
  fw::Language language = fw::Language::English;
  ASSERT_TRUE(fw::TryParseLanguage(c.language, language));
  // The player's language is a stored setting: the first run stores it, the second starts in it.
  ASSERT_NO_FATAL_FAILURE(Open());
  ToMenu();
  ASSERT_NE(game::GF::Setting, nullptr);
  game::SettingExtension::SetLanguage(*game::GF::Setting, language, true);
  ASSERT_TRUE(game::GF::Setting->Save());
  Close();
  ASSERT_NO_FATAL_FAILURE(Open());

  const eng::Vec2 openMap = ToMenu();
  Step(30);  // the splash and the menu's fade are gone
  const auto menu = Shot("menu");
  ASSERT_NE(menu, nullptr);
  fw::UIForm* menuForm = TopForm();
  ASSERT_NE(menuForm, nullptr);
  eng::Node* start = menuForm->GetNode().Find("StartHint");
  ASSERT_NE(start, nullptr);
  EXPECT_GT(LightPixelsIn(*menu, *start), 30) << "the start hint is drawn";

  ASSERT_NO_FATAL_FAILURE(Play(openMap));
  // A first level on a fresh player: the finger drags under "Drag to drive" until the first drive.
  const auto hint = Shot("drivehint");
  ASSERT_NE(hint, nullptr);
  fw::UIForm* hintForm = TopForm();
  ASSERT_NE(hintForm, nullptr);
  eng::Node* driveHint = hintForm->GetNode().Find("Hints/Drive/Label");
  ASSERT_NE(driveHint, nullptr);
  EXPECT_TRUE(driveHint->ActiveInHierarchy());
  EXPECT_GT(LightPixelsIn(*hint, *driveHint), 30) << "the drive hint is drawn";
  drive_ = eng::Vec2(0.0f, 1.0f);
  Step(180);  // into the first field, grinding
  const auto hud = Shot("hud");
  ASSERT_NE(hud, nullptr);
  fw::UIForm* hudForm = TopForm();
  ASSERT_NE(hudForm, nullptr);
  eng::Node* upgrade = TaggedButton(hudForm->GetNode(), "Upgrade");
  ASSERT_NE(upgrade, nullptr);
  EXPECT_GT(LightPixelsIn(*hud, *upgrade), 30) << "the upgrade button's text";

  drive_ = eng::Vec2(0.0f);
  ASSERT_NO_FATAL_FAILURE(TapButton(*hudForm, "SETTING"));
  ASSERT_GT(RunUntil([] { return TopForm() && dynamic_cast<game::SettingDialog*>(TopForm()->Logic()); }, 30), 0);
  Step(40);
  const auto settings = Shot("settings");
  ASSERT_NE(settings, nullptr);
  eng::Node* title = TopForm()->GetNode().Find("Panel/Title");
  ASSERT_NE(title, nullptr);
  EXPECT_GT(LightPixelsIn(*settings, *title), 30) << "the dialog's title";
  auto* titleText = title->GetComponent<eng::Text>();
  ASSERT_NE(titleText, nullptr);
  EXPECT_EQ(titleText->GetText(), language == fw::Language::English ? "Settings" : "设置");
  // The language row, the language in play lit.
  eng::Node* chosen = TopForm()->GetNode().Find(std::string("Panel/LanguageRow/") + c.language);
  ASSERT_NE(chosen, nullptr);
  EXPECT_GT(LightPixelsIn(*settings, *chosen), 30) << "the language's button";
  const int settingsId = TopForm()->SerialId();
  game::GF::UI->CloseUIForm(settingsId);
  Step(30);

  fw::UIForm* won = EndLevel(true);
  ASSERT_NE(won, nullptr);
  const auto winShot = Shot("win");
  ASSERT_NE(winShot, nullptr);
  auto* winForm = dynamic_cast<game::GameOverUIForm*>(won->Logic());
  ASSERT_NE(winForm, nullptr);
  ASSERT_TRUE(winForm->IsWin());
  ExpectResultTitle(*won, *winShot, "WinPanel", language == fw::Language::English ? "Victory!" : "胜利！");
  ASSERT_NE(winForm->retryText, nullptr);
  EXPECT_EQ(winForm->retryText->GetText(), language == fw::Language::English ? "Next level" : "下一关");
  ASSERT_NO_FATAL_FAILURE(TapButton(*won, "CLAIM"));

  const eng::Vec2 nextMap = ToMenu();
  Step(30);
  ASSERT_NO_FATAL_FAILURE(Play(nextMap));
  fw::UIForm* lost = EndLevel(false);
  ASSERT_NE(lost, nullptr);
  const auto lossShot = Shot("loss");
  ASSERT_NE(lossShot, nullptr);
  auto* lossForm = dynamic_cast<game::GameOverUIForm*>(lost->Logic());
  ASSERT_NE(lossForm, nullptr);
  EXPECT_FALSE(lossForm->IsWin());
  ExpectResultTitle(*lost, *lossShot, "LosePanel", language == fw::Language::English ? "Defeat" : "失败");
}

// A first level's HUD drawn with up to four textures a draw shows every text and icon as drawn one
// texture a draw: nothing missing, no white boxes (its texts add glyphs to the atlas while they play).
TEST_P(ScreensLook, FirstLevelHudLooksTheSameBatchedAsOneTextureADraw) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(Play(ToMenu()));
  fw::UIForm* hud = TopForm();
  ASSERT_NE(hud, nullptr);
  eng::UiRenderer& ui = eng::UiRenderer::Of(host_->GetWorld());
  ASSERT_EQ(ui.TexturesPerDraw(), eng::kRunTextures);
  const auto batched = Shot("hud_batched");
  ui.SetTexturesPerDraw(1);
  const auto plain = Shot("hud_plain");
  ui.SetTexturesPerDraw(eng::kRunTextures);
  ASSERT_NE(batched, nullptr);
  ASSERT_NE(plain, nullptr);
  std::vector<const eng::Node*> shown;
  for (const eng::Text* text : hud->GetNode().GetComponentsInChildren<eng::Text>()) {
    if (!text->GetText().empty()) shown.push_back(&text->GetNode());
  }
  const eng::Node* gear = hud->GetNode().Find("TopBar/SettingButton/Icon");
  ASSERT_NE(gear, nullptr);
  shown.push_back(gear);
  ASSERT_GT(shown.size(), 4u);
  for (const eng::Node* node : shown) {
    SCOPED_TRACE(node->Name());
    const int expected = LightPixelsIn(*plain, *node);
    EXPECT_GT(expected, 0);
    EXPECT_NEAR(LightPixelsIn(*batched, *node), expected, std::max(20, expected / 6));
  }
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreensLook,
                         ::testing::Values(ScreensCase{"English", 540, 960, true},
                                           ScreensCase{"ChineseSimplified", 1080, 2340, false},
                                           ScreensCase{"ChineseSimplified", 540, 960, false},
                                           ScreensCase{"English", 1080, 2340, false}),
                         [](const ::testing::TestParamInfo<ScreensCase>& p) { return CaseName(p.param); });

}  // namespace
