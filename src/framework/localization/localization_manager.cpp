/*
 * Keeps the key-to-text map and drives dictionary loading in two steps. ReadData only queues a
 * read; Update later takes the finished reads, hands their text to ParseData and fires one success
 * or failure event for each. The helper fills the map by calling back into this manager, so it
 * must be set before Update handles a finished read.
 */
#include "framework/localization/localization_manager.h"

#include <exception>
#include <locale>

#include "engine/core/log.h"
#include "framework/localization/load_dictionary_events.h"

namespace fw {
namespace {

Language UserLocaleLanguage() {
  // std::locale("") throws when the environment names a locale the system does not have.
  try {
    return LanguageFromLocaleName(std::locale("").name());
  } catch (const std::exception&) {
    return Language::Unspecified;
  }
}

}  // namespace

// Only the system language is taken from the locale; the current language stays Unspecified until
// SetLanguage is called.
LocalizationManager::LocalizationManager(EventManager& events, ResourceManager& resources)
    : events_(events), reads_(resources), systemLanguage_(UserLocaleLanguage()) {}

void LocalizationManager::ReadData(std::string dictionaryAssetName, const void* userData) {
  reads_.Read(std::move(dictionaryAssetName), userData);
}

bool LocalizationManager::ParseData(std::string_view dictionaryString, const void* userData, std::string& error) {
  if (!helper_) {
    error = "You must set localization helper first.";
  } else {
    // Exceptions of the helper end here and become an ordinary failure, so one bad dictionary does
    // not stop Update from handling the remaining results. Strings the helper added before it
    // failed stay in the map.
    try {
      if (helper_->ParseData(*this, dictionaryString, userData)) return true;
      error = "The localization helper can not parse the dictionary.";
    } catch (const std::exception& e) {
      error = std::string("The localization helper failed: ") + e.what();
    } catch (...) {
      error = "The localization helper failed.";
    }
  }
  eng::Log::Error("{}", error);
  return false;
}

bool LocalizationManager::AddRawString(std::string key, std::string value) {
  // emplace leaves an existing entry alone and reports through `second` whether it inserted.
  return strings_.emplace(std::move(key), std::move(value)).second;
}

bool LocalizationManager::HasRawString(std::string_view key) const { return strings_.find(key) != strings_.end(); }

const std::string& LocalizationManager::GetRawString(std::string_view key) const {
  // The function returns a reference, so an absent key needs a string that outlives the call.
  static const std::string kEmpty;
  auto it = strings_.find(key);
  return it == strings_.end() ? kEmpty : it->second;
}

bool LocalizationManager::RemoveRawString(std::string_view key) {
  auto it = strings_.find(key);
  if (it == strings_.end()) return false;
  strings_.erase(it);
  return true;
}

void LocalizationManager::Update() {
  // The results are moved out before the loop, so a read that completes while events are fired
  // waits for the next Update.
  for (AssetReadQueue::Result& r : reads_.TakeCompleted()) {
    std::string error;
    bool ok = false;
    if (!r.success) {
      // For a failed read `data` holds the error message, not file bytes.
      error = "Can not load dictionary '" + r.assetName + "' with error message '" + r.data + "'.";
      eng::Log::Error("{}", error);
    } else {
      ok = ParseData(r.data, r.userData, error);
      // ParseData has already logged the bare reason; the asset name is added here for the event
      // only.
      if (!ok) error = "Can not load dictionary '" + r.assetName + "': " + error;
    }
    if (ok) {
      events_.Fire(this, LoadDictionarySuccessEventArgs::Create(r.assetName, r.Elapsed(), r.userData));
    } else {
      events_.Fire(this, LoadDictionaryFailureEventArgs::Create(r.assetName, error, r.userData));
    }
  }
}

}  // namespace fw
