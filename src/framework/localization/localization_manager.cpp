/*
 * Holds the localized strings by key and fills them from dictionary files. ReadData passes a
 * request to the read queue; Update takes the finished reads, runs their text through ParseData
 * and queues a success or failure event for each. During a parse the helper adds strings through
 * AddRawString, which notes the new keys in parsed_ so that DropOverLimit can apply the limits
 * afterwards.
 */
#include "framework/localization/localization_manager.h"

#include <exception>
#include <locale>

#include "engine/core/log.h"
#include "framework/data_table/text_lines.h"
#include "framework/localization/load_dictionary_events.h"
#include "framework/localization/system_language.h"

namespace fw {
namespace {

Language UserLocaleLanguage() {
  // std::locale("") throws when the environment names a locale the system does not have; the
  // variables still name the language then.
  Language locale = Language::Unspecified;
  try {
    locale = LanguageFromLocaleName(std::locale("").name());
  } catch (const std::exception&) {
  }
  // Still Unspecified here when the lookup above threw.
  return SystemLanguageFromEnvironment(locale);
}

// How many dropped texts a warning names; the rest are counted.
constexpr size_t kNamedInWarning = 3;

}  // namespace

LocalizationManager::LocalizationManager(EventManager& events, ResourceManager& resources)
    : events_(events), reads_(resources), systemLanguage_(UserLocaleLanguage()) {}

void LocalizationManager::ReadData(std::string dictionaryAssetName, const void* userData) {
  reads_.Read(std::move(dictionaryAssetName), userData);
}

// `error` is written only on failure, and the failure is logged here, so callers need not log it
// again. Strings the helper added before it failed stay, within the limits.
bool LocalizationManager::ParseData(std::string_view dictionaryString, const void* userData, std::string& error,
                                    std::string_view assetName) {
  const std::string file =
      assetName.empty() ? std::string("dictionary") : "dictionary '" + std::string(assetName) + "'";
  bool ok = false;
  if (!helper_) {
    error = "You must set localization helper first.";
  } else if (dictionaryString.size() > kMaxDictionaryBytes) {
    error = "The file has " + std::to_string(dictionaryString.size()) + " bytes, over the limit of " +
            std::to_string(kMaxDictionaryBytes) + " bytes for a dictionary.";
  } else {
    parsing_ = true;
    try {
      ok = helper_->ParseData(*this, dictionaryString, userData);
      if (!ok) error = "The localization helper can not parse the dictionary.";
    } catch (const std::exception& e) {
      error = std::string("The localization helper failed: ") + e.what();
    } catch (...) {
      error = "The localization helper failed.";
    }
    // Both catch clauses end the exception, so this runs after a failed parse too: the flag goes
    // down and the keys noted so far are checked and forgotten.
    parsing_ = false;
    DropOverLimit(file);
  }
  if (ok) return true;
  eng::Log::Error("Can not load {}: {}", file, error);
  return false;
}

// Goes through the noted keys in the order they were added. A text that is too long does not count
// towards kMaxEntries, and strings from before this parse are neither counted nor dropped.
void LocalizationManager::DropOverLimit(std::string_view file) {
  size_t kept = 0, tooLong = 0, pastCount = 0;
  std::string named;
  for (const std::string& key : parsed_) {
    auto it = strings_.find(key);
    if (it == strings_.end()) continue;  // the helper took it out again
    if (it->second.size() > kMaxTextBytes) {
      // With five long texts the first three are named, tooLong ends at 5 and the warning closes
      // with "and more"; with exactly three it does not.
      if (tooLong++ < kNamedInWarning) {
        named += (named.empty() ? "'" : ", '") + Excerpt(key) + "' (" + std::to_string(it->second.size()) + " bytes)";
      }
      strings_.erase(it);
    } else if (kept == kMaxEntries) {
      ++pastCount;
      strings_.erase(it);
    } else {
      ++kept;
    }
  }
  parsed_ = {};
  if (tooLong > 0) {
    eng::Log::Warning(
        "{} text(s) of {} are over the limit of {} bytes and left out, so their keys read as missing: "
        "{}{}.",
        tooLong, file, kMaxTextBytes, named, tooLong > kNamedInWarning ? " and more" : "");
  }
  if (pastCount > 0) {
    eng::Log::Warning(
        "The {} has more than {} entries; the {} read after those are left out, so their keys read "
        "as missing.",
        file, kMaxEntries, pastCount);
  }
}

// A key that already exists keeps its old value and gives false. It is not noted either, so the
// limits can not remove it.
bool LocalizationManager::AddRawString(std::string key, std::string value) {
  auto [it, added] = strings_.emplace(std::move(key), std::move(value));
  if (added && parsing_) parsed_.push_back(it->first);
  return added;
}

bool LocalizationManager::HasRawString(std::string_view key) const { return strings_.find(key) != strings_.end(); }

const std::string& LocalizationManager::GetRawString(std::string_view key) const {
  // Gives the returned reference something lasting to point at. A missing key and an empty text
  // look the same here; HasRawString tells them apart.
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
  for (AssetReadQueue::Result& r : reads_.TakeCompleted()) {
    std::string error;
    bool ok = false;
    if (!r.success) {
      // For a failed read r.data carries the error message; for a successful one, the file's text.
      error = "Can not load dictionary '" + r.assetName + "' with error message '" + r.data + "'.";
      eng::Log::Error("{}", error);
    } else {
      ok = ParseData(r.data, r.userData, error, r.assetName);
      // Adds the asset name for the event's handlers only, since ParseData has already logged the
      // bare reason.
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
