// The game's dictionary reader: a dictionary is one JSON object whose members are all strings,
// the member name being the key and the member value the text.
#pragma once

#include "framework/localization/localization_helper.h"

namespace game {

class JsonLocalizationHelper final : public fw::LocalizationHelper {
 public:
  // False (logged) for text that is no JSON, the JSON value null, or anything but an object of
  // strings; then nothing is added.
  bool ParseData(fw::LocalizationManager& manager, std::string_view dictionaryString, const void* userData) override;
};

}  // namespace game
