// The player's progress as the settings store hands it back: every key the game reads holding a
// value of any type (the completed levels and the exit time as arbitrary text), with the game
// configuration's numbers arbitrary too, read through the user data component and the sound and
// language settings.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "engine/core/world.h"
#include "framework/config/config_manager.h"
#include "framework/data_node/data_node_manager.h"
#include "framework/data_table/data_table_manager.h"
#include "framework/event/event_manager.h"
#include "framework/resource/resource_manager.h"
#include "framework/setting/setting_manager.h"
#include "fuzz_support.h"
#include "game/core/gf.h"
#include "game/data/level_table.h"
#include "game/progress/setting_extension.h"
#include "game/progress/user_data_component.h"

namespace {

// The order matters to stored inputs: the keys draw from the input one after another, so adding or
// moving one changes what the same bytes mean for those after it.
constexpr const char* kKeys[] = {"UserData.MONEY",
                                 "UserData.GAME_LEVEL",
                                 "UserData.EXIT_TIME",
                                 "UserData.SHOW_RATING_COUNT",
                                 "UserData.AD2MONEY_LV",
                                 "AD2MONEY_LV",
                                 "COMPLETE_LEVELS",
                                 "RATED_FIVE",
                                 "Sound",
                                 "Music",
                                 "Vibrate",
                                 "Sound.Volume",
                                 "Music.Volume",
                                 "Setting.Language"};
constexpr const char* kConfigNames[] = {"DEFAULT_COINS", "AD2MONEY_LV_MAX", "AD2MONEY_BASE", "AD2MONEY_EXT"};

// Draws the type first and the value after it. Once the input runs out both draws give their
// lowest value, so the remaining keys are stored as a bool that is false.
void PutAny(FuzzedDataProvider& in, fw::SettingManager& settings, const std::string& key) {
  switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0:
      settings.SetBool(key, in.ConsumeBool());
      break;
    case 1:
      settings.SetInt(key, in.ConsumeIntegral<int>());
      break;
    case 2:
      // ConsumeFloatingPoint stays between the lowest and highest finite float, so this stores no
      // NaN or infinity.
      settings.SetFloat(key, in.ConsumeFloatingPoint<float>());
      break;
    case 3:
      // The string ends at 65536 characters, at the end of the data, or at a backslash followed by
      // anything but another backslash.
      settings.SetString(key, in.ConsumeRandomLengthString(1 << 16));
      break;
    default:
      break;  // not stored
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::QuietLogs(), true);
  (void)ready;
  FuzzedDataProvider in(data, size);
  using game::GF;

  // Locals are destroyed in reverse order, so the event and resource managers outlive the config
  // and table managers built from them.
  fw::EventManager events;
  fw::ResourceManager resources(fuzz::ScratchDir());
  fw::ConfigManager config(events, resources);
  fw::DataTableManager tables(events, resources);
  fw::DataNodeManager nodes;
  fw::SettingManager settings;  // in memory: what a loaded file would hold
  std::string error;
  std::string configText;
  for (const char* name : kConfigNames) {
    // A value of 50 gives "\tDEFAULT_COINS\t\t50\n". The drawn text may itself hold tabs or line
    // ends, which shifts the columns the parser sees.
    if (in.ConsumeBool()) configText += std::string("\t") + name + "\t\t" + in.ConsumeRandomLengthString(16) + "\n";
  }
  config.ParseData(configText, error);
  std::string rows;
  const int levelCount = in.ConsumeIntegralInRange(0, 4);
  for (int i = 0; i < levelCount; ++i) {
    // Only the first number varies, and it can be negative or repeat an earlier row's.
    rows += "\t" + std::to_string(in.ConsumeIntegral<int>()) + "\t\tmap\tLevel\t60\t10\n";
  }
  tables.ParseData(*tables.CreateDataTable<game::LevelTable>(), rows, nullptr, error);
  for (const char* key : kKeys) PutAny(in, settings, key);

  // GF now points at locals of this call, so the registry has to be reset before they go.
  GF::Setting = &settings;
  GF::Config = &config;
  GF::DataTable = &tables;
  GF::Event = &events;
  GF::DataNode = &nodes;
  {
    // The inner scope ends the world and its component while the managers GF points at are still
    // alive.
    eng::World world;
    auto* user = world.CreateNode("GF")->AddComponent<game::UserDataComponent>();
    // A constant draw keeps a run repeatable for the same input.
    user->draw = [] { return 0.5f; };
    (void)user->MONEY();
    (void)user->GAME_LEVEL();
    (void)user->AD2MONEY_LV();
    (void)user->AD2MONEY();
    (void)user->GetCurrentLevelId();
    (void)user->GetCompleteLevels();
    (void)user->GetLastPlayInterval();
    (void)user->IsNewDay();
    // The getters above saw the values just as stored. From here the component may write too, so
    // the completed levels and AD2MONEY are read again after their setters.
    user->InitUserSetting();
    user->AddCompleteLevel(in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>());
    (void)user->GetCompleteLevels();
    user->SetAD2MONEY_LV(in.ConsumeIntegral<int>());
    (void)user->AD2MONEY();
    for (auto group :
         {game::Const::SoundGroup::Sound, game::Const::SoundGroup::Music, game::Const::SoundGroup::Vibrate}) {
      (void)game::SettingExtension::GetMediaMute(settings, group);
      (void)game::SettingExtension::GetMediaVolume(settings, group);
    }
    (void)game::SettingExtension::GetLanguage(settings);
    // Called inside the scope, so whatever this runs can still reach the world and the component.
    events.Update();
  }
  GF::ResetRegistry();
  return 0;
}
