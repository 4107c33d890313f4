#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "framework/base/base_component.h"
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

// What another process would find in the file now: the game may be killed at any moment.
int OnDisk(const std::string& key) {
  fw::SettingManager reader(Settings().Path());
  return reader.GetInt(key, -1);
}

TEST_F(SettingComponentTest, ChangesReachTheFileWhileTheGameRunsWithoutAnExit) {
  eng::Node* node = world->CreateNode("GameFramework");
  node->AddComponent<fw::SettingComponent>();
  node->AddComponent<fw::BaseComponent>()->SetGameSpeed(0.0f);  // paused: real time still counts
  Frame(5.0f);                                                  // a quiet spell

  // The first change after it is saved on the next frame.
  Settings().SetInt("UserData.MONEY", 60);
  Frame();
  EXPECT_EQ(OnDisk("UserData.MONEY"), 60);
  EXPECT_FALSE(Settings().HasPendingChanges());

  // Changes right after a save wait for the interval, then all go in one save.
  Settings().SetInt("UserData.MONEY", 63);
  Frame(0.1f);
  Settings().SetInt("UserData.MONEY", 66);
  Frame(0.1f);
  EXPECT_EQ(OnDisk("UserData.MONEY"), 60);
  Frame(fw::SettingComponent::kAutoSaveSeconds);
  EXPECT_EQ(OnDisk("UserData.MONEY"), 66);
}

TEST_F(SettingComponentTest, AFailingSaveIsRetriedRarelyNotEveryFrame) {
  fw::GameEntry::SetContext({});  // no data folder: every save fails
  eng::Node* node = world->CreateNode("GameFramework");
  node->AddComponent<fw::SettingComponent>();
  node->AddComponent<fw::BaseComponent>();
  eng::LogCapture log;
  Settings().SetInt("UserData.MONEY", 60);
  for (int i = 0; i < 120; ++i) Frame(0.1f);  // 12 s
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
  for (int i = 0; i < 200; ++i) Frame(0.1f);  // past the retry interval
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 2);
  EXPECT_EQ(Settings().GetInt("UserData.MONEY"), 60);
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
