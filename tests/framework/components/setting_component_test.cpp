#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "framework/components/setting_component.h"
#include "framework_fixture.h"

namespace {

using components_test::FrameworkFixture;
using SettingComponentTest = FrameworkFixture;

fw::SettingManager& Settings() { return fw::GameEntry::GetComponent<fw::SettingComponent>()->Manager(); }

TEST_F(SettingComponentTest, StoredSettingsSurviveANewComponentOnTheSameFile) {
  world->CreateNode("GameFramework")->AddComponent<fw::SettingComponent>();
  EXPECT_EQ(Settings().Path(), (std::filesystem::path(DataDir()) / "settings.db").string());
  Settings().SetBool("Music", true);
  Settings().SetFloat("Sound.Volume", 0.25f);
  Settings().SetString("Setting.Language", "ChineseTraditional");

  NewWorld();  // the old world goes, its component with it, without an explicit save
  world->CreateNode("GameFramework")->AddComponent<fw::SettingComponent>();
  EXPECT_TRUE(Settings().GetBool("Music"));
  EXPECT_FLOAT_EQ(Settings().GetFloat("Sound.Volume", 1.0f), 0.25f);
  EXPECT_EQ(Settings().GetString("Setting.Language"), "ChineseTraditional");
}

TEST_F(SettingComponentTest, FrameworkShutdownSavesPendingWrites) {
  world->CreateNode("GameFramework")->AddComponent<fw::SettingComponent>();
  Settings().SetInt("UserData.MONEY", 42);
  EXPECT_TRUE(Settings().HasPendingChanges());
  fw::GameEntry::ShutdownComponents();
  EXPECT_FALSE(Settings().HasPendingChanges());
  fw::SettingManager reader(Settings().Path());
  EXPECT_EQ(reader.GetInt("UserData.MONEY"), 42);
}

TEST_F(SettingComponentTest, WithoutADataFolderTheStoreRunsOnDefaults) {
  fw::GameEntry::SetContext({});
  eng::LogCapture log;
  world->CreateNode("GameFramework")->AddComponent<fw::SettingComponent>();
  EXPECT_TRUE(log.Contains("Settings are not kept: the framework has no data folder.", eng::LogLevel::Error));
  Settings().SetInt("UserData.GAME_LEVEL", 3);
  EXPECT_EQ(Settings().GetInt("UserData.GAME_LEVEL", 1), 3);
}

}  // namespace
