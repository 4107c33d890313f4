// Configuration values by name, read from a configuration file. Each line of the file is four tab
// fields: (empty), name, remark, value; '#' lines and blank lines are skipped, nothing is trimmed.
// Every value is kept as its text and as its reading as a bool, a 32-bit int and a float (a reading
// that does not parse is false, 0 or 0.0). ReadData returns at once; the read completes on a later
// resource Update and this manager's Update parses it and fires LoadConfigSuccessEventArgs or
// LoadConfigFailureEventArgs (delivered on the bus's next update).
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "framework/event/event_manager.h"
#include "framework/resource/asset_read_queue.h"
#include "framework/resource/resource_manager.h"

namespace fw {

class ConfigManager {
 public:
  ConfigManager(EventManager& events, ResourceManager& resources);
  ConfigManager(const ConfigManager&) = delete;
  ConfigManager& operator=(const ConfigManager&) = delete;

  void ReadData(std::string configAssetName, const void* userData);
  // Parses a configuration file's text now. All or nothing: at the first bad line (not four fields,
  // an empty or repeated name) the warning is logged, `error` names the line, and none of the text's
  // values is kept. A text over kMaxFileBytes is refused whole; a value over kMaxValueBytes is left
  // out alone, so its name reads as absent, with one warning for the file. `assetName` names the
  // file in the messages.
  bool ParseData(std::string_view text, std::string& error, std::string_view assetName = {});

  // GameConfig holds a few dozen short values (1.4 kB); a file this size is no configuration.
  static constexpr size_t kMaxFileBytes = 256 * 1024;
  // The longest shipped value is an address of 83 bytes; a longer one is no tuning value or address.
  static constexpr size_t kMaxValueBytes = 4096;

  bool HasConfig(std::string_view name) const;
  // False for an empty name or one that is present already.
  bool AddConfig(std::string name, std::string_view value);
  bool RemoveConfig(std::string_view name);
  void RemoveAllConfigs() { configs_.clear(); }
  int Count() const { return static_cast<int>(configs_.size()); }

  // Without a default, an absent name logs "Config name '{0}' is not exist." and reads as the type's
  // zero value (false, 0, 0.0, empty).
  bool GetBool(std::string_view name) const;
  bool GetBool(std::string_view name, bool defaultValue) const;
  int GetInt(std::string_view name) const;
  int GetInt(std::string_view name, int defaultValue) const;
  float GetFloat(std::string_view name) const;
  float GetFloat(std::string_view name, float defaultValue) const;
  std::string GetString(std::string_view name) const;
  std::string GetString(std::string_view name, std::string_view defaultValue) const;

  void Update();

 private:
  struct Value {
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
  };
  static Value MakeValue(std::string_view text);
  const Value* Find(std::string_view name) const;
  const Value* Required(std::string_view name) const;

  EventManager& events_;
  AssetReadQueue reads_;
  std::map<std::string, Value, std::less<>> configs_;
};

}  // namespace fw
