// A menu form whose template is damaged, in the real start scene over a copy of the assets: the tips
// view says so and offers Retry; a retry after the file is mended opens the menu, a retry that fails
// again offers to start over, which asks for a framework restart on the packaged data.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/assets/prefab_cache.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/base/game_entry.h"
#include "framework/components/procedure_component.h"
#include "framework/components/scene_component.h"
#include "framework/ui_form/ui_manager.h"
#include "game/core/builtin_view_component.h"
#include "game/core/gf.h"
#include "game/procedures/menu_procedure.h"
#include "scene_fixture.h"
#include "support/game_scene_setup.h"
#include "support/offscreen_gl.h"
#include "support/pixel_readback.h"

namespace {

using testing_support::Pixels;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr const char* kMenuPrefab = "Prefabs/UI/MenuUIForm.prefab";
constexpr const char* kPackagedRoot = "/packaged/data/of/this/test";

struct Damage {
  const char* name;
  std::function<std::string(const std::string& good)> make;
};

// Text that is no prefab, and a prefab that reads but is refused when built (its tree is deeper than
// the instantiator allows): the form manager keeps the parsed second kind unless told otherwise.
const Damage kDamages[] = {
    {"cut_in_half", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
    {"too_deep",
     [](const std::string& good) {
       nlohmann::json root = nlohmann::json::parse(good);
       nlohmann::json chain = {{"name", "Deep"}, {"layer", "UI"}, {"components", nlohmann::json::array()}};
       for (int i = 0; i < 200; ++i) {
         chain = {{"name", "Deep"}, {"layer", "UI"}, {"components", nlohmann::json::array()}, {"children", {chain}}};
       }
       root["children"].push_back(chain);
       return root.dump();
     }},
};

class FormFailure : public scenes_test::SceneFixture {
 protected:
  std::filesystem::path Assets() const { return folder / "assets"; }
  std::string Read(const std::filesystem::path& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Write(const std::filesystem::path& path, const std::string& text) const {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }

  // The start scene in a new world over a copy of the assets whose menu template is `damaged`, run
  // until the tips view shows; the good template is answered.
  std::string StartWithDamagedMenu(const Damage& damage) {
    std::filesystem::remove_all(Assets());
    std::filesystem::copy(scenes_test::AssetsRoot(), Assets(), std::filesystem::copy_options::recursive);
    const std::string good = Read(Assets() / kMenuPrefab);
    Write(Assets() / kMenuPrefab, damage.make(good));
    UseAssets(Assets().string());
    world = std::make_unique<eng::World>();
    fw::FrameworkContext context = fw::GameEntry::Context();
    context.world = world.get();
    context.resourceMode = fw::ResourceMode::DevResources;  // a case before may have switched it
    context.packagedAssetsRoot = kPackagedRoot;
    fw::GameEntry::SetContext(context);
    world->GetScreen().SetSize(kWidth, kHeight);
    eng::RenderSystem::Of(*world);
    EXPECT_NE(Build("Start"), nullptr) << Complaints();
    // The game scene the chain loads, built as the launcher builds it.
    static eng::PrefabCache prefabs;
    if (auto* scenes = fw::GameEntry::GetComponent<fw::SceneComponent>()) {
      scenes->SetComponentRegistry(&testing_support::GameSceneRegistry());
      scenes->SetPrefabResolver(prefabs.ResolverFor((Assets() / "Prefabs").string()));
    }
    for (int i = 0; i < 600 && !TipsShown(); ++i) Frame();
    return good;
  }
  void EndGame() {
    fw::GameEntry::TakeShutdownRequest();
    fw::GameEntry::ShutdownComponents();
    world.reset();
    game::GF::ResetRegistry();
  }

  static bool TipsShown() { return game::GF::BuiltinView && game::GF::BuiltinView->tipsDialog->ActiveSelf(); }
  static eng::Button* YesButton() {
    return game::GF::BuiltinView->tipsDialog->Find("DialogBG/Buttons/YesButton")->GetComponent<eng::Button>();
  }
  static std::string TextAt(const char* path) {
    return game::GF::BuiltinView->tipsDialog->Find(path)->GetComponent<eng::Text>()->GetText();
  }
  static game::MenuProcedure* Menu() {
    auto* procedures = fw::GameEntry::GetComponent<fw::ProcedureComponent>();
    return procedures ? dynamic_cast<game::MenuProcedure*>(procedures->CurrentProcedure()) : nullptr;
  }
};

TEST_F(FormFailure, TheTipsOfferRetryWhichOpensTheMendedMenu) {
  const testing_support::OffscreenGl& gl = testing_support::SharedOffscreenGl(kWidth, kHeight);
  ASSERT_TRUE(gl.Ok()) << gl.Error();
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    const std::string good = StartWithDamagedMenu(damage);
    ASSERT_TRUE(TipsShown()) << Complaints();
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Menu()->MenuUIForm(), nullptr);
    EXPECT_EQ(TextAt("DialogBG/Title"), "TIPS");
    EXPECT_EQ(TextAt("DialogBG/Content"), "The menu could not be opened.");
    EXPECT_EQ(YesButton()->GetNode().GetComponentInChildren<eng::Text>(true)->GetText(), "Retry");
    // The splash, which covers the start-up, fades out so that the tips are seen.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FALSE(game::GF::BuiltinView->splashNode->ActiveSelf());

    const Pixels px = testing_support::ReadWindow(kWidth, kHeight);
    testing_support::SaveShot(px, std::string("form_failure_retry_") + damage.name);
    auto green = [](int r, int g, int b) { return g > 150 && r < 110 && b < 130; };
    auto white = [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; };
    EXPECT_GT(px.Count(305, 320, 445, 380, green), 3000) << "the Retry button on the right";
    EXPECT_EQ(px.Count(95, 320, 235, 380, green), 0) << "no second button on the left";
    EXPECT_GT(px.Count(170, 620, 370, 690, white), 300) << "the title";

    Write(Assets() / kMenuPrefab, good);
    YesButton()->OnClick().Invoke();
    EXPECT_FALSE(TipsShown());
    for (int i = 0; i < 30 && !(Menu() && Menu()->MenuUIForm()); ++i) Frame();
    ASSERT_NE(Menu(), nullptr);
    EXPECT_NE(Menu()->MenuUIForm(), nullptr) << "the retry read the mended template";
    EXPECT_FALSE(TipsShown());
    EXPECT_FALSE(fw::GameEntry::ShutdownRequested());
    EndGame();
  }
}

TEST_F(FormFailure, ARetryThatFailsAgainStartsOverOnThePackagedData) {
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    StartWithDamagedMenu(damage);
    ASSERT_TRUE(TipsShown()) << Complaints();
    YesButton()->OnClick().Invoke();
    for (int i = 0; i < 30 && !TipsShown(); ++i) Frame();
    ASSERT_TRUE(TipsShown()) << "the second failure is told too";
    EXPECT_EQ(TextAt("DialogBG/Content"),
              "The menu could not be opened.\nThe game starts again with the data it was installed with.");
    EXPECT_EQ(YesButton()->GetNode().GetComponentInChildren<eng::Text>(true)->GetText(), "Restart");
    EXPECT_FALSE(fw::GameEntry::ShutdownRequested()) << "nothing starts over before the player says so";

    YesButton()->OnClick().Invoke();
    EXPECT_EQ(fw::GameEntry::TakeShutdownRequest(), fw::ShutdownType::Restart);
    const fw::FrameworkContext& context = fw::GameEntry::Context();
    EXPECT_EQ(context.resourceMode, fw::ResourceMode::Package);
    EXPECT_EQ(context.assetsRoot, kPackagedRoot);
    EXPECT_TRUE(context.fallbackAssetRoots.empty());
    EndGame();
  }
}

}  // namespace
