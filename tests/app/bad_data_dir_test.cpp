// A data folder that can not keep the player's data: the launcher says why, the game still reaches
// the menu on default settings, and the tips view tells the player that progress is not saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/data_folder.h"
#include "app/game_launcher.h"
#include "build_settings.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/platform/app_host.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/setting/setting_manager.h"
#include "game/core/builtin_view_component.h"
#include "game/core/fsm_extension.h"
#include "game/core/gf.h"
#include "game/procedures/menu_procedure.h"
#include "support/bad_places.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FileSizeLimit;
using testing_support::FolderWhereAFileBelongs;
using testing_support::PathThroughAFile;
using testing_support::TempFolder;
constexpr float kFrame = 1.0f / 60.0f;

struct BadFolder {
  const char* name;
  std::function<std::string(TempFolder&)> make;  // answers the data folder's path
  const char* reason;                            // part of the answer
};

TEST(PrepareDataFolder, SaysWhyAFolderCanNotKeepThePlayersData) {
  const BadFolder cases[] = {
      {"a path through a regular file", [](TempFolder& t) { return PathThroughAFile(t, "orerush"); },
       "can not be made"},
      {"a regular file where the folder belongs", [](TempFolder& t) { return PathThroughAFile(t); }, "not"},
      {"a folder of /proc, which nobody may write into",
       [](TempFolder&) { return std::string(testing_support::kUnwritableFolder); }, "can not be written"},
      {"a folder under /proc", [](TempFolder&) { return std::string(testing_support::kUnmakableFolder); },
       "can not be made"},
  };
  for (const BadFolder& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string path = c.make(folder);
    const std::string problem = app::PrepareDataFolder(path);
    EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
  }
}

TEST(PrepareDataFolder, MakesAMissingFolderAndLeavesNoProbeBehind) {
  TempFolder folder;
  const std::string path = folder.PathOf("a/b/orerush");
  EXPECT_EQ(app::PrepareDataFolder(path), "");
  ASSERT_TRUE(fs::is_directory(path));
  EXPECT_TRUE(fs::is_empty(path));
  // Once more on the folder that is there now.
  EXPECT_EQ(app::PrepareDataFolder(path), "");
}

TEST(PrepareDataFolder, AFullDiskIsFoundBeforeTheGameWritesAnything) {
  TempFolder folder;
  const std::string path = folder.PathOf("orerush");
  std::string problem;
  {
    FileSizeLimit full(0);
    problem = app::PrepareDataFolder(path);
  }
  EXPECT_NE(problem.find("can not be written"), std::string::npos) << problem;
  EXPECT_TRUE(fs::is_empty(path)) << "the probe that could not be written is removed";
}

bool AtMenu() {
  return game::GF::Fsm &&
         dynamic_cast<game::MenuProcedure*>(game::FsmExtension::GetCurrentProcedure(*game::GF::Fsm)) != nullptr;
}

// Runs the started game for up to 240 frames until it is at the menu; answers whether it got there.
bool RunToMenu(eng::AppHost& host, app::GameLauncher& launcher) {
  for (int frames = 0; frames < 240 && !AtMenu(); ++frames) {
    host.RunFrames(1, kFrame, [&] { launcher.BetweenFrames(); });
  }
  return AtMenu();
}

struct BadStart {
  const char* name;
  std::function<std::string(TempFolder&)> make;  // answers the data folder's path
  const char* logged;                            // part of the error the tips come with
  bool fullAfterTheCheck = false;                // the disk fills up once the folder has passed its check
};

TEST(BadDataFolder, TheGameReachesTheMenuAndTheTipsSayProgressIsNotSaved) {
  const BadStart cases[] = {
      {"a data folder whose path runs through a regular file",
       [](TempFolder& t) { return PathThroughAFile(t, "orerush"); }, "can not be made"},
      // The folder itself is fine, so only the store that can not be read gives it away.
      {"a folder where the settings file belongs",
       [](TempFolder& t) {
         FolderWhereAFileBelongs(t, "data/settings.db");
         return t.PathOf("data");
       },
       "settings.db' can not be written"},
      // The store can not be opened for writing, but the progress stored in it is still shown.
      {"a disk that fills up after the folder check",
       [](TempFolder& t) {
         fw::SettingManager earlier(t.PathOf("data/settings.db"));
         earlier.SetInt("UserData.MONEY", 777);
         earlier.Save();
         return t.PathOf("data");
       },
       "settings.db' can not be written", true},
  };
  for (const BadStart& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    fs::copy(std::string(build_settings::kSourceDir) + "/assets", folder.PathOf("assets"), fs::copy_options::recursive);
    const std::string dataDir = c.make(folder);
    app::GameLaunch launch{dataDir, fw::ResourceMode::DevResources, folder.PathOf("assets"), 0, ""};
    launch.dataDirProblem = app::PrepareDataFolder(dataDir);

    eng::HostOptions options;
    options.headless = true;
    eng::AppHost host(options);
    ASSERT_TRUE(host.Start());
    {
      std::optional<FileSizeLimit> full;
      if (c.fullAfterTheCheck) full.emplace(0);
      eng::LogCapture log;
      app::GameLauncher launcher(host, launch);
      ASSERT_TRUE(launcher.Start());
      ASSERT_TRUE(RunToMenu(host, launcher));
      host.RunFrames(2, kFrame, [&] { launcher.BetweenFrames(); });
      eng::Node* tips = game::GF::BuiltinView->tipsDialog.Get();
      ASSERT_NE(tips, nullptr);
      ASSERT_TRUE(tips->ActiveSelf());
      const auto* content = tips->Find("DialogBG/Content")->GetComponent<eng::Text>();
      ASSERT_NE(content, nullptr);
      EXPECT_NE(content->GetText().find("progress can not be saved"), std::string::npos) << content->GetText();
      EXPECT_TRUE(log.Contains("Told the player that progress is not saved", eng::LogLevel::Error));
      EXPECT_TRUE(log.Contains(c.logged, eng::LogLevel::Error));

      // The settings store runs on what it could read, its saves fail honestly, and the game goes on.
      ASSERT_NE(game::GF::Setting, nullptr);
      EXPECT_EQ(game::GF::Setting->GetInt("UserData.MONEY", 50), c.fullAfterTheCheck ? 777 : 50);
      game::GF::Setting->SetInt("UserData.MONEY", 123);
      EXPECT_FALSE(game::GF::Setting->Save());
      EXPECT_EQ(game::GF::Setting->GetInt("UserData.MONEY"), 123);

      // Its one button closes it, and it does not come back.
      tips->Find("DialogBG/Buttons/YesButton")->GetComponent<eng::Button>()->OnClick().Invoke();
      host.RunFrames(5, kFrame, [&] { launcher.BetweenFrames(); });
      EXPECT_FALSE(tips->ActiveSelf());
    }
    host.Shutdown();
  }
}

TEST(BadDataFolder, AGoodFolderBringsNoTips) {
  TempFolder folder;
  const std::string dataDir = folder.PathOf("data");
  app::GameLaunch launch{dataDir, fw::ResourceMode::DevResources, std::string(build_settings::kSourceDir) + "/assets",
                         0, ""};
  launch.dataDirProblem = app::PrepareDataFolder(dataDir);
  ASSERT_EQ(launch.dataDirProblem, "");
  eng::HostOptions options;
  options.headless = true;
  eng::AppHost host(options);
  ASSERT_TRUE(host.Start());
  {
    eng::LogCapture log;
    app::GameLauncher launcher(host, launch);
    ASSERT_TRUE(launcher.Start());
    ASSERT_TRUE(RunToMenu(host, launcher));
    host.RunFrames(5, kFrame, [&] { launcher.BetweenFrames(); });
    EXPECT_FALSE(game::GF::BuiltinView->tipsDialog->ActiveSelf());
    EXPECT_FALSE(log.Contains("Told the player", eng::LogLevel::Error));
  }
  host.Shutdown();
}

}  // namespace
