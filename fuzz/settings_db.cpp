// The stored settings file (an SQLite database) as it may be found in the data folder: damaged, from
// another program, or laid out by hand. Every stored setting is read as each type, one is changed and
// saved, and what a successful save wrote must be there when the file is opened again.
#include <filesystem>
#include <string>

#include "framework/setting/setting_manager.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::QuietLogs(), true);
  (void)ready;
  // A folder of its own each time: an unreadable file is moved aside beside it.
  const std::filesystem::path dir = std::filesystem::path(fuzz::ScratchDir()) / "settings";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "settings.db").string();
  if (!fuzz::WriteFile(path, fuzz::AsText(data, size))) return 0;
  {
    fw::SettingManager settings;
    settings.SetBusyTimeoutMs(0);
    settings.Open(path);
    for (const std::string& name : settings.GetAllSettingNames()) {
      (void)settings.GetBool(name);
      (void)settings.GetInt(name);
      (void)settings.GetFloat(name);
      (void)settings.GetString(name);
    }
    settings.SetInt("UserData.MONEY", 1234);
    if (!settings.Save()) return 0;
  }
  fw::SettingManager again;
  again.SetBusyTimeoutMs(0);
  if (again.Open(path) && again.GetInt("UserData.MONEY", -1) != 1234) __builtin_trap();
  return 0;
}
