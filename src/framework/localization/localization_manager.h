// Texts by key for the current language. Dictionaries are read through the resource manager and
// parsed by the localization helper (which the game sets): ReadData returns at once, the read
// completes on a later resource Update, and this manager's Update parses it and fires
// LoadDictionarySuccessEventArgs or LoadDictionaryFailureEventArgs (delivered on the bus's next
// update).
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
  // Parses a dictionary's text now with the helper; false (logged) without a helper, for a text over
  // kMaxDictionaryBytes, or when the helper refuses the text or throws. Of the texts the helper adds,
  // those over kMaxTextBytes and those past the first kMaxEntries are dropped again, so their keys
  // read as missing, with one warning per cause for the file. `assetName` names the file in the messages.
  bool ParseData(std::string_view dictionaryString, const void* userData, std::string& error,
                 std::string_view assetName = {});

  // The shipped dictionaries are 3 kB. Far above that, so that an over-long text or two is dropped
  // alone while the rest of the file loads; past it the parse alone would hold up start-up.
  static constexpr size_t kMaxDictionaryBytes = 4 * 1024 * 1024;
  // The longest shipped text has 59 bytes; texts of 100 kB and more stall, then crash, the text
  // renderer.
  static constexpr size_t kMaxTextBytes = 4096;
  // The shipped dictionaries have 91 entries each; this is room for a much larger game, and keeps
  // a runaway file from filling the map.
  static constexpr size_t kMaxEntries = 16384;

  // False when the key is present already (the first text stays). Called by a helper within
  // ParseData, the text is kept only if it keeps within the limits above.
  bool AddRawString(std::string key, std::string value);
  bool HasRawString(std::string_view key) const;
  // Empty for an absent key.
  const std::string& GetRawString(std::string_view key) const;
  bool RemoveRawString(std::string_view key);
  void RemoveAllRawStrings() { strings_.clear(); }
  int DictionaryCount() const { return static_cast<int>(strings_.size()); }

  void Update();

 private:
  void DropOverLimit(std::string_view file);

  EventManager& events_;
  AssetReadQueue reads_;
  std::unique_ptr<LocalizationHelper> helper_;
  Language language_ = Language::Unspecified;
  Language systemLanguage_;
  std::map<std::string, std::string, std::less<>> strings_;
  // While ParseData runs its helper: the keys the helper added, in order, for DropOverLimit.
  bool parsing_ = false;
  std::vector<std::string> parsed_;
};

}  // namespace fw
