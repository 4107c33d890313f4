// The replaceable dictionary reader of the localization manager: it turns a dictionary file's text
// into raw strings of the manager.
#pragma once

#include <string_view>

namespace fw {

class LocalizationManager;

class LocalizationHelper {
 public:
  virtual ~LocalizationHelper() = default;
  // Adds the dictionary's strings to `manager`; false when the text is no valid dictionary.
  virtual bool ParseData(LocalizationManager& manager, std::string_view dictionaryString, const void* userData) = 0;
};

}  // namespace fw
