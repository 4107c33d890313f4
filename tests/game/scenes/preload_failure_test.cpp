// A start-up whose data does not load, in the real start scene over a copy of the assets: the player
// sees the failure tips with their retry button, drawn over the splash that covers the preload.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "framework/base/game_entry.h"
#include "framework/components/procedure_component.h"
#include "game/core/builtin_view_component.h"
#include "game/core/gf.h"
#include "game/procedures/preload_procedure.h"
#include "scene_fixture.h"
#include "support/offscreen_gl.h"
#include "support/pixel_readback.h"

namespace {

using testing_support::Pixels;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

class PreloadFailure : public scenes_test::SceneFixture {
 protected:
  // The source assets copied into the fixture's folder, with `file` (relative) changed by `change`.
  std::string BrokenAssets(const std::string& file, const std::function<void(std::string&)>& change) {
    const std::filesystem::path root = folder / "assets";
    std::filesystem::copy(scenes_test::AssetsRoot(), root, std::filesystem::copy_options::recursive);
    std::string text;
    {
      std::ifstream in(root / file, std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(in), {});
    }
    change(text);
    std::ofstream(root / file, std::ios::binary | std::ios::trunc) << text;
    return root.string();
  }
};

TEST_F(PreloadFailure, TheTipsAndTheirRetryShowOverTheSplash) {
  struct Case {
    const char* name;
    const char* file;
    std::function<void(std::string&)> change;
  };
  const Case cases[] = {
      {"config_line", "Config/GameConfig.txt", [](std::string& t) { t += "\tBROKEN LINE WITHOUT FIELDS\n"; }},
      {"null_dictionary", "Language/English.json", [](std::string& t) { t = "null"; }},
  };
  const testing_support::OffscreenGl& gl = testing_support::SharedOffscreenGl(kWidth, kHeight);
  ASSERT_TRUE(gl.Ok()) << gl.Error();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder / "assets");
    UseAssets(BrokenAssets(c.file, c.change));
    world = std::make_unique<eng::World>();
    {
      fw::FrameworkContext context = fw::GameEntry::Context();
      context.world = world.get();
      fw::GameEntry::SetContext(context);
    }
    world->GetScreen().SetSize(kWidth, kHeight);
    eng::RenderSystem::Of(*world);
    ASSERT_NE(Build("Start"), nullptr) << Complaints();
    for (int i = 0; i < 60 && !(game::GF::BuiltinView && game::GF::BuiltinView->tipsDialog->ActiveSelf()); ++i) {
      Frame();
    }
    ASSERT_NE(game::GF::BuiltinView, nullptr);
    ASSERT_TRUE(game::GF::BuiltinView->tipsDialog->ActiveSelf());
    EXPECT_TRUE(game::GF::BuiltinView->splashNode->ActiveSelf()) << "the splash still covers the preload";
    auto* procedures = fw::GameEntry::GetComponent<fw::ProcedureComponent>();
    ASSERT_NE(procedures, nullptr);
    EXPECT_NE(dynamic_cast<game::PreloadProcedure*>(procedures->CurrentProcedure()), nullptr);
    Frame();
    const Pixels px = testing_support::ReadWindow(kWidth, kHeight);
    testing_support::SaveShot(px, std::string("preload_failure_") + c.name);

    auto green = [](int r, int g, int b) { return g > 150 && r < 110 && b < 130; };
    auto white = [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; };
    auto splashOrange = [](int r, int g, int b) { return r > 190 && g > 60 && g < 140 && b < 80; };
    // The retry button alone, on the right of the button row (no quit button on the left).
    EXPECT_GT(px.Count(305, 320, 445, 380, green), 3000);
    EXPECT_EQ(px.Count(95, 320, 235, 380, green), 0);
    // The title "TIPS" in white at the top of the panel, where the splash shows only its background.
    EXPECT_GT(px.Count(170, 620, 370, 690, white), 300);
    // The splash's warm background shows nowhere undimmed: the dialog's backdrop lies over it.
    EXPECT_EQ(px.Count(0, 0, kWidth, kHeight, splashOrange), 0);

    // Retry asks the launcher to start the framework over, which reads the files again.
    auto* retry = game::GF::BuiltinView->tipsDialog->Find("DialogBG/Buttons/YesButton")->GetComponent<eng::Button>();
    ASSERT_NE(retry, nullptr);
    retry->OnClick().Invoke();
    EXPECT_EQ(fw::GameEntry::TakeShutdownRequest(), fw::ShutdownType::Restart);
    EXPECT_FALSE(game::GF::BuiltinView->tipsDialog->ActiveSelf());
    fw::GameEntry::ShutdownComponents();
    game::GF::ResetRegistry();
  }
}

}  // namespace
