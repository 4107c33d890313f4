// Texts by key for the current language. Dictionaries are read through the resource manager and
// parsed by the localization helper (which the game sets): ReadData returns at once, the read
// completes on a later resource Update, and this manager's Update parses it and fires
// LoadDictionarySuccessEventArgs or LoadDictionaryFailureEventArgs (delivered on the bus's next
// update).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framework/event/event_manager.h"
#include "framework/localization/language.h"
#include "framework/localization/localization_helper.h"
#include "framework/resource/asset_read_queue.h"
#include "framework/resource/resource_manager.h"

namespace fw {

class LocalizationManager {
 public:
  LocalizationManager(EventManager& events, ResourceManager& resources);
  LocalizationManager(const LocalizationManager&) = delete;
  LocalizationManager& operator=(const LocalizationManager&) = delete;

  void SetLocalizationHelper(std::unique_ptr<LocalizationHelper> helper) { helper_ = std::move(helper); }
  LocalizationHelper* GetLocalizationHelper() const { return helper_.get(); }

  Language GetLanguage() const { return language_; }
  void SetLanguage(Language language) { language_ = language; }
  // The device's language: from the user's locale at construction; Unspecified when the locale names
  // none. Settable for hosts that know better (and tests).
  Language SystemLanguage() const { return systemLanguage_; }
  void SetSystemLanguage(Language language) { systemLanguage_ = language; }

  void ReadData(std::string dictionaryAssetName, const void* userData);
  // Parses a dictionary's text now with the helper; false (logged) without a helper or when the
  // helper refuses the text or throws.
  bool ParseData(std::string_view dictionaryString, const void* userData, std::string& error);

  // False when the key is present already (the first text stays).
  bool AddRawString(std::string key, std::string value);
  bool HasRawString(std::string_view key) const;
  // Empty for an absent key.
  const std::string& GetRawString(std::string_view key) const;
  bool RemoveRawString(std::string_view key);
  void RemoveAllRawStrings() { strings_.clear(); }
  int DictionaryCount() const { return static_cast<int>(strings_.size()); }

  void Update();

 private:
  EventManager& events_;
  AssetReadQueue reads_;
  std::unique_ptr<LocalizationHelper> helper_;
  Language language_ = Language::Unspecified;
  Language systemLanguage_;
  std::map<std::string, std::string, std::less<>> strings_;
};

}  // namespace fw
