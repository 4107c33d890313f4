/*
 * Checks how mute, volume and language choices reach both the running managers and the settings
 * store, how often an effect may start, and when a vibration shakes the camera. Launch builds a
 * fresh world over the same folder, so a second call within a test stands for the next start of
 * the game. Sounds are judged by the plays list, which an event handler fills, so tests step a
 * frame before they compare it. The pointers to services are valid only after Launch and belong to
 * the latest world.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "framework/base/base_component.h"
#include "framework/base/game_entry.h"
#include "framework/components/event_component.h"
#include "framework/components/localization_component.h"
#include "framework/components/resource_component.h"
#include "framework/components/setting_component.h"
#include "framework/components/sound_component.h"
#include "framework/sound/play_sound_events.h"
#include "game/progress/setting_extension.h"
#include "game/progress/sound_extension.h"

namespace {

using game::Const;
using game::SettingExtension;
using game::SoundExtension;
using Group = Const::SoundGroup;

// The framework services the settings and sounds run on, in a bare world without an audio device:
// every play then ends in a failure event, which still shows that (and how) it was asked for.
class SettingsFixture : public ::testing::Test {
 protected:
  // The process id and the test's name keep runs side by side out of each other's folders, and
  // anything left under that name is removed first. Effect times are kept outside the world, so
  // without the reset a play in an earlier test could hold back one in this test.
  SettingsFixture() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() /
              ("orerush_settings_" + std::to_string(::getpid()) + "_" + info->name());
    std::filesystem::remove_all(folder_);
    SoundExtension::ResetEffectTimes();
  }
  ~SettingsFixture() override {
    // The world goes first, while its components still have their context and folder. The context
    // holds a raw pointer to that world and is cleared next.
    world.reset();
    fw::GameEntry::SetContext({});
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // The number beside each name is the group's agent count. A test passes a shorter list to see
  // what happens when a group is missing.
  void Launch(std::vector<fw::SoundGroupSetting> groups = {{"Sound", 2}, {"Music", 1}, {"Vibrate", 0}}) {
    // The old world is destroyed before the new one is made, so the components of two launches
    // never exist together.
    world.reset();
    world = std::make_unique<eng::World>();
    fw::FrameworkContext context;
    context.world = world.get();
    context.dataDir = folder_.string();
    context.assetsRoot = (folder_ / "assets").string();
    fw::GameEntry::SetContext(context);
    eng::Node* node = world->CreateNode("GameFramework");
    events = node->AddComponent<fw::EventComponent>();
    node->AddComponent<fw::ResourceComponent>();
    settings = &node->AddComponent<fw::SettingComponent>()->Manager();
    localization = node->AddComponent<fw::LocalizationComponent>();
    auto* soundComponent = node->AddComponent<fw::SoundComponent>();
    soundComponent->SetSoundGroups(std::move(groups));
    soundComponent->SetAudioSystem(nullptr);
    base = node->AddComponent<fw::BaseComponent>();
    // The sound manager is asked for only after this first frame. Zero seconds keeps the new
    // world's game time where it began, which the interval tests build on.
    Frame(0.0f);
    sound = soundComponent->Manager();
    ASSERT_NE(sound, nullptr);
    // Starts the list anew, so after a second Launch it holds only what the new world was asked to
    // play.
    plays.clear();
    playFailures = events->Subscribe<fw::PlaySoundFailureEventArgs>(
        [this](fw::PlaySoundFailureEventArgs& f) { plays.push_back(f.SoundGroupName() + ":" + f.SoundAssetName()); });
  }
  void Frame(float seconds = 0.1f) { world->Step(seconds); }

  std::filesystem::path folder_;
  std::unique_ptr<eng::World> world;
  fw::EventComponent* events = nullptr;
  fw::SettingManager* settings = nullptr;
  fw::LocalizationComponent* localization = nullptr;
  fw::SoundManager* sound = nullptr;
  fw::BaseComponent* base = nullptr;
  std::vector<std::string> plays;  // "<group>:<asset>" of every play asked for
  fw::EventSubscription playFailures;
};

using SettingExtensionTest = SettingsFixture;

TEST_F(SettingExtensionTest, MuteGoesToTheGroupAndTheStore) {
  Launch();
  EXPECT_FALSE(SettingExtension::GetMediaMute(*settings, Group::Music));
  SettingExtension::SetMediaMute(*settings, Group::Music, true);
  SettingExtension::SetMediaMute(*settings, Group::Vibrate, true);
  // One call has two effects: the group in the running manager is muted, and the store gets an
  // entry under the group's name. Sound was not touched and must stay audible both now and after
  // the restart.
  EXPECT_TRUE(sound->GetSoundGroup("Music")->Mute());
  EXPECT_TRUE(sound->GetSoundGroup("Vibrate")->Mute());
  EXPECT_FALSE(sound->GetSoundGroup("Sound")->Mute());
  EXPECT_TRUE(settings->GetBool("Music"));

  Launch();  // the next start reads what was stored
  EXPECT_TRUE(SettingExtension::GetMediaMute(*settings, Group::Music));
  EXPECT_TRUE(SettingExtension::GetMediaMute(*settings, Group::Vibrate));
  EXPECT_FALSE(SettingExtension::GetMediaMute(*settings, Group::Sound));
}

TEST_F(SettingExtensionTest, AGroupTheSoundManagerLacksStoresNothing) {
  Launch({{"Music", 1}});
  SettingExtension::SetMediaMute(*settings, Group::Sound, true);
  SettingExtension::SetMediaVolume(*settings, Group::Sound, 0.2f);
  // The manager has only Music, so neither the mute nor the volume of Sound may be written. The
  // launch below has the group again and must show the defaults, unmuted and 1.0, instead of the
  // 0.2 asked for here.
  EXPECT_FALSE(settings->HasSetting("Sound"));
  EXPECT_FALSE(settings->HasSetting("Sound.Volume"));
  Launch();
  EXPECT_FALSE(SettingExtension::GetMediaMute(*settings, Group::Sound));
  EXPECT_FLOAT_EQ(SettingExtension::GetMediaVolume(*settings, Group::Sound), 1.0f);
}

TEST_F(SettingExtensionTest, TheStoredVolumeIsWhatTheGroupAccepted) {
  Launch();
  EXPECT_FLOAT_EQ(SettingExtension::GetMediaVolume(*settings, Group::Music), 1.0f);
  const struct {
    float asked;
    float stored;
  } cases[] = {{1.5f, 1.0f}, {0.3f, 0.3f}, {-0.5f, 0.0f}};
  // The group limits the volume to 0 to 1 and the limited value is stored: 1.5 becomes 1.0 and
  // -0.5 becomes 0.0. Storing the raw request would make the store and the group disagree.
  for (const auto& c : cases) {
    SettingExtension::SetMediaVolume(*settings, Group::Music, c.asked);
    EXPECT_FLOAT_EQ(SettingExtension::GetMediaVolume(*settings, Group::Music), c.stored) << c.asked;
    EXPECT_FLOAT_EQ(sound->GetSoundGroup("Music")->Volume(), c.stored) << c.asked;
  }
  EXPECT_FALSE(settings->HasSetting("Sound.Volume"));
}

TEST_F(SettingExtensionTest, LanguagesShowChineseOrEnglishAndStoreWhatWasAskedFor) {
  Launch();
  const struct {
    fw::Language asked;
    fw::Language shown;
    const char* stored;
  } cases[] = {
      {fw::Language::ChineseTraditional, fw::Language::ChineseTraditional, "ChineseTraditional"},
      {fw::Language::ChineseSimplified, fw::Language::ChineseSimplified, "ChineseSimplified"},
      {fw::Language::French, fw::Language::English, "French"},
      {fw::Language::English, fw::Language::English, "English"},
      {fw::Language::Unspecified, fw::Language::English, "Unspecified"},
  };
  for (const auto& c : cases) {
    // What is shown and what is stored may differ: French shows English, yet "French" is stored
    // and GetLanguage still returns it. Reading the shown language back into the store would lose
    // the player's choice.
    SettingExtension::SetLanguage(*settings, c.asked, true);
    EXPECT_EQ(localization->Manager()->GetLanguage(), c.shown) << c.stored;
    EXPECT_EQ(settings->GetString("Setting.Language"), c.stored);
    EXPECT_EQ(SettingExtension::GetLanguage(*settings), c.asked) << c.stored;
  }
  // Without saving, the language changes at once but the store keeps the text of the last case in
  // the loop, "Unspecified".
  SettingExtension::SetLanguage(*settings, fw::Language::ChineseSimplified, false);
  EXPECT_EQ(localization->Manager()->GetLanguage(), fw::Language::ChineseSimplified);
  EXPECT_EQ(settings->GetString("Setting.Language"), "Unspecified");  // not saved
}

TEST_F(SettingExtensionTest, StoredLanguageTexts) {
  Launch();
  const struct {
    const char* stored;
    fw::Language read;
  } cases[] = {{"", fw::Language::Unspecified},
               {"Japanese", fw::Language::Japanese},
               {"ChineseTraditional", fw::Language::ChineseTraditional},
               {"Klingon", fw::Language::English},
               {"english", fw::Language::English}};
  // Reading does not narrow the value to the languages the game can show: Japanese comes back as
  // Japanese. A text that names no language, such as Klingon, reads as English.
  for (const auto& c : cases) {
    settings->SetString("Setting.Language", c.stored);
    EXPECT_EQ(SettingExtension::GetLanguage(*settings), c.read) << c.stored;
  }
}

using SoundExtensionTest = SettingsFixture;

TEST_F(SoundExtensionTest, MusicAndEffectsGoToTheirGroupsUnderTheSoundFolder) {
  Launch();
  // A positive result means the play was asked for, even though it fails later for want of an
  // audio device. A skipped effect returns 0.
  EXPECT_GT(SoundExtension::PlayBGM(*sound, "MarovinthaleMusic.wav"), 0);
  EXPECT_GT(SoundExtension::PlayEffect(*sound, "ui_click.wav"), 0);
  Frame();
  const std::vector<std::string> expected = {"Music:Assets/MainGame/Audio/MarovinthaleMusic.wav",
                                             "Sound:Assets/MainGame/Audio/ui_click.wav"};
  EXPECT_EQ(plays, expected);
}

TEST_F(SoundExtensionTest, ARateLimitedEffectPlaysAtMostOncePerIntervalOfGameTime) {
  Launch();
  const float start = world->GetTime().GameTime();
  SoundExtension::PlayEffect(*sound, "ui_click.wav", 0.5f);
  Frame(0.3f);
  SoundExtension::PlayEffect(*sound, "ui_click.wav", 0.5f);   // 0.3 s later: skipped
  SoundExtension::PlayEffect(*sound, "add_money.wav", 0.5f);  // another name has its own time
  Frame(0.3f);
  // Checks the premise before relying on it: two steps of 0.3 s must really have moved game time
  // by 0.6 s, or the next play would prove nothing about the 0.5 s interval.
  ASSERT_NEAR(world->GetTime().GameTime() - start, 0.6f, 1e-4f);
  SoundExtension::PlayEffect(*sound, "ui_click.wav", 0.5f);  // 0.6 s after the first: plays
  Frame();
  const std::vector<std::string> expected = {"Sound:Assets/MainGame/Audio/ui_click.wav",
                                             "Sound:Assets/MainGame/Audio/add_money.wav",
                                             "Sound:Assets/MainGame/Audio/ui_click.wav"};
  EXPECT_EQ(plays, expected);

  // A paused game does not let the interval pass, however long it stays paused.
  plays.clear();
  // The last click was followed by one frame of 0.1 s. The paused frames add 0.75 s of real time
  // but no game time, so 0.1 s is still less than 0.5 s and the play is skipped.
  base->PauseGame();
  Frame(0.25f);
  Frame(0.25f);
  Frame(0.25f);
  SoundExtension::PlayEffect(*sound, "ui_click.wav", 0.5f);
  Frame();
  EXPECT_TRUE(plays.empty());
}

TEST_F(SoundExtensionTest, AnEffectTimeFromAnEarlierWorldDoesNotSilenceTheEffect) {
  Launch();
  Frame(0.3f);
  Frame(0.3f);
  // Played at game time 0.6. In the next world the clock reads 0, and a plain difference of 0 -
  // 0.6 = -0.6 would count as less than 0.5 and silence the effect until the new clock caught up.
  SoundExtension::PlayEffect(*sound, "ui_click.wav", 0.5f);
  Launch();  // a new world whose game time starts again from 0
  SoundExtension::PlayEffect(*sound, "ui_click.wav", 0.5f);
  Frame();
  EXPECT_EQ(plays, std::vector<std::string>{"Sound:Assets/MainGame/Audio/ui_click.wav"});
}

TEST_F(SoundExtensionTest, AVolleyOfOneEffectStartsAtMostThreeTimesWithinAWindowOfRealTime) {
  Launch();
  const std::string shot = "Sound:Assets/MainGame/Audio/shot_laser.wav";
  const std::string hit = "Sound:Assets/MainGame/Audio/hit_zap.wav";
  const std::string hum = "Sound:Assets/MainGame/Audio/hum.wav";
  const auto count = [this](const std::string& what) { return std::count(plays.begin(), plays.end(), what); };
  int started = 0;
  // Five requests without a frame between them: the first three start and the other two return 0.
  for (int i = 0; i < 5; ++i) started += SoundExtension::PlayEffect(*sound, "shot_laser.wav") > 0 ? 1 : 0;
  EXPECT_EQ(started, SoundExtension::kSameEffectMax);
  EXPECT_GT(SoundExtension::PlayEffect(*sound, "hit_zap.wav"), 0) << "another effect has its own count";
  // Four loops exceed the limit of three, so they show that looping plays are not held to it.
  for (int i = 0; i < 4; ++i)
    EXPECT_GT(SoundExtension::PlayEffect(*sound, "hum.wav", true), 0) << "a loop always plays";
  Frame(0.05f);
  EXPECT_EQ(SoundExtension::PlayEffect(*sound, "shot_laser.wav"), 0) << "still inside the window";
  Frame();
  EXPECT_EQ(count(shot), 3);
  EXPECT_EQ(count(hit), 1);
  EXPECT_EQ(count(hum), 4);

  // The window is real time: a paused game does not hold the count.
  plays.clear();
  base->PauseGame();
  // Stepped time since the first shots is now 0.05 + 0.1 + 0.15 = 0.3 s, of which the last part
  // passed while paused. The window is over, so of four new requests three start again.
  Frame(0.15f);
  for (int i = 0; i < 4; ++i) SoundExtension::PlayEffect(*sound, "shot_laser.wav");
  Frame();
  EXPECT_EQ(count(shot), 3);
}

// Adds a tagged main camera and a counter for the device's vibrations. The camera starts off the
// x/y origin, so a return to the origin can be told apart from not having moved at all.
class VibrateTest : public SettingsFixture {
 protected:
  void SetUp() override {
    Launch();
    eng::Node* cameraNode = world->CreateNode("Main Camera");
    cameraNode->SetTag("MainCamera");
    cameraNode->AddComponent<eng::Camera>();
    cameraNode->SetPosition({1.0f, 2.0f, -10.0f});
    camera = cameraNode;
  }
  int vibrations = 0;
  // Declared after vibrations, which its callback changes: members are destroyed in reverse order,
  // so the counter outlives the callback.
  eng::Device::StandIn motor{{.vibrate = [this] { ++vibrations; }}};
  eng::Node* camera = nullptr;
};

TEST_F(VibrateTest, MutedVibrationNeitherVibratesNorShakes) {
  SettingExtension::SetMediaMute(*settings, Group::Vibrate, true);
  SoundExtension::PlayVibrate(*sound, true);
  // Five steps of 0.05 s make 0.25 s, longer than a shake of 0.2 s, so a shake that started late
  // or ran to its end would be seen.
  for (int i = 0; i < 5; ++i) {
    Frame(0.05f);
    EXPECT_EQ(camera->Position(), eng::Vec3(1.0f, 2.0f, -10.0f));
  }
  EXPECT_EQ(vibrations, 0);
}

TEST_F(VibrateTest, VibratesOnceAndShakesTheCameraOnlyWhenAsked) {
  SoundExtension::PlayVibrate(*sound, false);
  Frame(0.05f);
  EXPECT_EQ(vibrations, 1);
  EXPECT_EQ(camera->Position(), eng::Vec3(1.0f, 2.0f, -10.0f));

  SoundExtension::PlayVibrate(*sound, true);
  // The count is read with no frame in between, so the device has to be called within PlayVibrate
  // itself.
  EXPECT_EQ(vibrations, 2);
  bool moved = false;
  // Three steps reach 0.15 s, inside the shake. Each offset from the starting place may be at most
  // 0.1 long, plus a little for rounding; moved gathers over the frames, so one frame with hardly
  // any offset does not fail the test.
  for (int i = 0; i < 3; ++i) {
    Frame(0.05f);
    const eng::Vec3 offset = camera->Position() - eng::Vec3(1.0f, 2.0f, -10.0f);
    EXPECT_LE(glm::length(offset), 0.1f + 1e-4f);
    moved = moved || glm::length(offset) > 1e-4f;
  }
  EXPECT_TRUE(moved);
  Frame(0.1f);  // past the 0.2 s
  // The shake ends with x and y at 0, not at the 1 and 2 the camera started from; only z keeps its
  // value.
  EXPECT_EQ(camera->Position(), eng::Vec3(0.0f, 0.0f, -10.0f));
}

}  // namespace
