/*
 * Reads configuration files into a map of values by name and answers typed lookups from it.
 * ReadData queues a read; Update takes the completed ones, gives their text to ParseData and fires
 * a success or failure event for each. ParseData gathers a file's values aside and merges them
 * after the last line has passed, so a refused file leaves the map untouched. Values are converted
 * once, when stored, and the getters only pick a field.
 */
#include "framework/config/config_manager.h"

#include <set>
#include <vector>

#include "engine/core/log.h"
#include "framework/config/load_config_events.h"
#include "framework/data_table/text_lines.h"
#include "framework/data_table/value_text.h"

namespace fw {
namespace {

// How many refused values a warning names; the rest are counted.
constexpr size_t kNamedInWarning = 3;

}  // namespace

ConfigManager::ConfigManager(EventManager& events, ResourceManager& resources) : events_(events), reads_(resources) {}

void ConfigManager::ReadData(std::string configAssetName, const void* userData) {
  reads_.Read(std::move(configAssetName), userData);
}

// The file states no type, so all three readings are tried. Each fallback is assigned on failure,
// whatever the parser left in the field: "abc" keeps its text and reads as false, 0 and 0.0.
ConfigManager::Value ConfigManager::MakeValue(std::string_view text) {
  Value v;
  v.stringValue = std::string(text);
  if (!TryParseBool(text, v.boolValue)) v.boolValue = false;
  if (!TryParseInt32(text, v.intValue)) v.intValue = 0;
  if (!TryParseFloat(text, v.floatValue)) v.floatValue = 0.0f;
  return v;
}

bool ConfigManager::ParseData(std::string_view text, std::string& error, std::string_view assetName) {
  const std::string file = assetName.empty() ? std::string("config") : "config '" + std::string(assetName) + "'";
  // Tested before the text is split, so an oversized file costs no line or field lists. Exactly
  // 262144 bytes still pass.
  if (text.size() > kMaxFileBytes) {
    error = "the file has " + std::to_string(text.size()) + " bytes, over the limit of " +
            std::to_string(kMaxFileBytes) + " bytes for a config file";
    eng::Log::Error("Can not load {}: {}.", file, error);
    return false;
  }
  std::map<std::string, Value, std::less<>> added;
  std::set<std::string_view, std::less<>> tooLong;  // names still taken: a repeat is a duplicate
  std::string named;
  for (const TextLine& line : SplitDataLines(text)) {
    const std::vector<std::string_view> fields = SplitFields(line.text);
    std::string warning;
    // A line "<tab>Speed<tab><tab>5" gives "", "Speed", "" and "5": the name is field 1 and the
    // value field 3. A tab inside a value makes a fifth field and refuses the whole file.
    if (fields.size() != 4) {
      warning = "Can not parse config line string '" + Excerpt(line.text) + "' which column count is invalid.";
    } else if (fields[1].empty() || HasConfig(fields[1]) || added.count(fields[1]) != 0 ||
               tooLong.count(fields[1]) != 0) {
      // Names held from earlier loads count as duplicates too, so reading a file again fails
      // unless its names were removed first.
      warning = "Can not add config with config name '" + Excerpt(fields[1]) + "' which may be invalid or duplicate.";
    }
    if (!warning.empty()) {
      eng::Log::Warning("{}", warning);
      error = "Config line " + std::to_string(line.number) + ": " + warning;
      return false;
    }
    if (fields[3].size() > kMaxValueBytes) {
      // With five oversized values the warning counts 5, names the first three and ends in "and
      // more".
      if (tooLong.size() < kNamedInWarning) {
        named += (named.empty() ? "'" : ", '") + Excerpt(fields[1]) + "' (line " + std::to_string(line.number) + ", " +
                 std::to_string(fields[3].size()) + " bytes)";
      }
      tooLong.insert(fields[1]);
      continue;
    }
    added.emplace(std::string(fields[1]), MakeValue(fields[3]));
  }
  if (!tooLong.empty()) {
    eng::Log::Warning(
        "{} value(s) of {} are over the limit of {} bytes and left out, so their names read as "
        "absent: {}{}.",
        tooLong.size(), file, kMaxValueBytes, named, tooLong.size() > kNamedInWarning ? " and more" : "");
  }
  // The loop has refused every name already in configs_, so merge moves all entries over and
  // leaves none behind.
  configs_.merge(added);
  return true;
}

bool ConfigManager::HasConfig(std::string_view name) const { return Find(name) != nullptr; }

bool ConfigManager::AddConfig(std::string name, std::string_view value) {
  if (name.empty() || HasConfig(name)) return false;
  configs_.emplace(std::move(name), MakeValue(value));
  return true;
}

bool ConfigManager::RemoveConfig(std::string_view name) {
  auto it = configs_.find(name);
  if (it == configs_.end()) return false;
  configs_.erase(it);
  return true;
}

// std::less<> lets the map be searched by a string_view without building a std::string. The
// pointer holds until that entry is removed.
const ConfigManager::Value* ConfigManager::Find(std::string_view name) const {
  auto it = configs_.find(name);
  return it == configs_.end() ? nullptr : &it->second;
}

const ConfigManager::Value* ConfigManager::Required(std::string_view name) const {
  const Value* v = Find(name);
  if (!v) eng::Log::Error("Config name '{}' is not exist.", name);
  return v;
}

bool ConfigManager::GetBool(std::string_view name) const {
  const Value* v = Required(name);
  return v ? v->boolValue : false;
}
bool ConfigManager::GetBool(std::string_view name, bool defaultValue) const {
  const Value* v = Find(name);
  return v ? v->boolValue : defaultValue;
}
int ConfigManager::GetInt(std::string_view name) const {
  const Value* v = Required(name);
  return v ? v->intValue : 0;
}
// The default stands in for an absent name only: a present "abc" reads as 0 even when defaultValue
// is 5.
int ConfigManager::GetInt(std::string_view name, int defaultValue) const {
  const Value* v = Find(name);
  return v ? v->intValue : defaultValue;
}
float ConfigManager::GetFloat(std::string_view name) const {
  const Value* v = Required(name);
  return v ? v->floatValue : 0.0f;
}
float ConfigManager::GetFloat(std::string_view name, float defaultValue) const {
  const Value* v = Find(name);
  return v ? v->floatValue : defaultValue;
}
std::string ConfigManager::GetString(std::string_view name) const {
  const Value* v = Required(name);
  return v ? v->stringValue : std::string();
}
std::string ConfigManager::GetString(std::string_view name, std::string_view defaultValue) const {
  const Value* v = Find(name);
  return v ? v->stringValue : std::string(defaultValue);
}

void ConfigManager::Update() {
  for (AssetReadQueue::Result& r : reads_.TakeCompleted()) {
    std::string error;
    bool ok = false;
    if (!r.success) {
      // For a failed read, data carries the error message instead of the file's text.
      error = "Can not load config '" + r.assetName + "' with error message '" + r.data + "'.";
      eng::Log::Error("{}", error);
    } else {
      ok = ParseData(r.data, error, r.assetName);
      if (!ok) error = "Can not load config '" + r.assetName + "': " + error;
    }
    if (ok) {
      // Success also covers a file whose oversized values were left out.
      events_.Fire(this, LoadConfigSuccessEventArgs::Create(r.assetName, r.Elapsed(), r.userData));
    } else {
      events_.Fire(this, LoadConfigFailureEventArgs::Create(r.assetName, error, r.userData));
    }
  }
}

}  // namespace fw
