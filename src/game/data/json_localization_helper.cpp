/*
 * Loads a JSON dictionary into the LocalizationManager in two passes, first checking that every
 * value is a string and then adding them. A malformed dictionary therefore adds nothing.
 */
#include "game/data/json_localization_helper.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "framework/localization/localization_manager.h"

namespace game {

bool JsonLocalizationHelper::ParseData(fw::LocalizationManager& manager, std::string_view dictionaryString,
                                       const void*) {
  nlohmann::json dictionary;
  try {
    dictionary = nlohmann::json::parse(dictionaryString);
  } catch (const nlohmann::json::exception& e) {
    eng::Log::Error("Can not parse dictionary: {}", e.what());
    return false;
  }
  // The JSON text "null" is refused without a log line of its own.
  if (dictionary.is_null()) return false;
  if (!dictionary.is_object()) {
    eng::Log::Error("A dictionary is a JSON object of strings; this one is a {}.", dictionary.type_name());
    return false;
  }
  // Kept apart from the adding loop: in a single loop, a bad value would leave the entries before
  // it in the manager.
  for (const auto& [key, value] : dictionary.items()) {
    if (!value.is_string()) {
      eng::Log::Error("Dictionary key '{}' has no string value.", key);
      return false;
    }
  }
  for (const auto& [key, value] : dictionary.items()) {
    // A key that is already present only warns, and the load still counts as successful.
    if (!manager.AddRawString(key, value.get<std::string>())) {
      eng::Log::Warning("Dictionary key '{}' is present already; the earlier text stays.", key);
    }
  }
  return true;
}

}  // namespace game
