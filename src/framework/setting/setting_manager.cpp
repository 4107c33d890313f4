/*
 * Serves typed settings from two layers in memory: the values known to be in the database file,
 * and the changes made since. A lookup takes a pending change first, then the stored value unless
 * everything was removed, and setters touch only the pending layer. A save reconnects if needed,
 * writes the pending layer in one transaction, checks the file, and only then folds the changes
 * into the stored layer. A damaged file is moved aside, and the stored layer is turned back into
 * pending changes for its replacement.
 */
#include "framework/setting/setting_manager.h"

#include <cmath>
#include <filesystem>

#include "engine/core/log.h"

namespace fw {
namespace {

const char* TypeName(SettingType t) {
  switch (t) {
    case SettingType::Bool:
      return "bool";
    case SettingType::Int:
      return "int";
    case SettingType::Float:
      return "float";
    case SettingType::String:
      return "string";
  }
  return "?";
}

}  // namespace

// The result of Open is dropped here, so a caller learns how it went from IsLoaded() and
// IsOpenForWriting().
SettingManager::SettingManager(const std::string& path) { Open(path); }

SettingManager::~SettingManager() { Close(); }

// The old store is closed before the path is looked at, so an empty path still leaves it closed
// and empty. Changes set while there was no path are dropped by that Close as well.
bool SettingManager::Open(const std::string& path) {
  Close();
  if (path.empty()) {
    eng::Log::Error("Settings database path is invalid.");
    return false;
  }
  path_ = path;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    // An error is not handled here: if the folder is missing afterwards, opening the database
    // fails and Connect reports it.
    std::filesystem::create_directories(folder, ec);
  }
  return Connect();
}

void SettingManager::Close() {
  if (!path_.empty() && HasPendingChanges()) {
    // Counted before Save, which may add stored values to pending_ when it has to replace a
    // damaged file.
    const size_t count = pending_.size();
    if (!Save()) eng::Log::Error("{} unsaved settings changes for '{}' are lost.", count, path_);
  }
  db_.Close();
  path_.clear();
  loaded_ = false;
  removeAll_ = false;
  committed_.clear();
  pending_.clear();
  mismatchWarned_.clear();
}

bool SettingManager::Connect() {
  // The second pass exists only to open the new file after a damaged one was moved aside.
  for (int attempt = 0; attempt < 2; ++attempt) {
    DbStatus s = db_.Open(path_, busyTimeoutMs_);
    // Once loaded_ is set the file is not read again, so a reconnect keeps the values already in
    // memory.
    if (s == DbStatus::Ok && !loaded_) {
      SettingDatabase::Values disk;
      s = db_.ReadAll(disk);
      if (s == DbStatus::Ok) {
        committed_ = std::move(disk);
        loaded_ = true;
      }
    }
    // Checked only once the values that still read are held, so that a file damaged further in
    // is replaced with all of them instead of taking commits that no longer read back.
    if (s == DbStatus::Ok) s = db_.Check();
    if (s == DbStatus::Ok) return true;
    // ReadAll or Check may have failed on an open connection; it must be closed before the file is
    // renamed, and so that the next Save sees it closed and reconnects.
    db_.Close();

    if (s == DbStatus::Busy) {
      eng::Log::Error(
          "Settings database '{}' is locked by another program ({}); settings stay in memory until a "
          "save gets through.",
          path_, db_.LastError());
      return false;
    }
    // A second Corrupt result ends the call, so one Connect moves at most one file aside.
    if (s != DbStatus::Corrupt || attempt > 0) {
      eng::Log::Error("Can not open settings database '{}': {}", path_, db_.LastError());
      if (s == DbStatus::Failed && !loaded_) ReadWithoutWriting();
      return false;
    }
    const std::string aside = SettingDatabase::MoveAside(path_);
    if (aside.empty()) {
      eng::Log::Error("Settings database '{}' is unreadable ({}) and can not be moved aside.", path_, db_.LastError());
      return false;
    }
    // Taken before RebaseOnEmptyFile clears committed_. After RemoveAllSettings the old values are
    // not carried over, so they count as zero.
    const size_t kept = removeAll_ ? 0 : committed_.size();
    if (kept == 0) {
      eng::Log::Error("Settings database '{}' is unreadable ({}); moved it to '{}' and started from defaults.", path_,
                      db_.LastError(), aside);
    } else {
      eng::Log::Error(
          "Settings database '{}' is damaged ({}); moved it to '{}' and writing the {} settings it gave "
          "to a new file.",
          path_, db_.LastError(), aside, kept);
    }
    RebaseOnEmptyFile();
  }
  return false;
}

void SettingManager::ReadWithoutWriting() {
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return;  // nothing stored: the defaults are right
  SettingDatabase::Values disk;
  std::string error;
  if (SettingDatabase::ReadAllWithoutWriting(path_, disk, error) != DbStatus::Ok) {
    eng::Log::Error("The stored settings in '{}' can not be read either ({}); the store runs on defaults.", path_,
                    error);
    return;
  }
  // db_ stays closed, so the next Save goes through Connect again, which then skips reading
  // because loaded_ is set.
  committed_ = std::move(disk);
  loaded_ = true;
  eng::Log::Warning(
      "Settings database '{}' can only be read: its {} stored settings are used, and saves wait until "
      "it can be written.",
      path_, committed_.size());
}

void SettingManager::RebaseOnEmptyFile() {
  if (!removeAll_) {
    // try_emplace leaves an existing pending entry alone, so newer writes and removals win: with 5
    // stored and 7 pending, 7 goes to the new file.
    for (const auto& [name, value] : committed_) pending_.try_emplace(name, value);
  }
  committed_.clear();
  removeAll_ = false;
  loaded_ = true;
}

bool SettingManager::Save() {
  if (path_.empty()) {
    eng::Log::Error("Settings are not saved: the store has no file.");
    return false;
  }
  // A closed database is reconnected even when nothing is pending, so Save can return false
  // without any change to write.
  if (!db_.IsOpen() && !Connect()) {
    eng::Log::Error("Settings are not saved to '{}'; {} changes are kept for the next save.", path_, pending_.size());
    return false;
  }
  // Tested after Connect, because replacing a damaged file there can create pending changes.
  if (!HasPendingChanges()) return true;

  DbStatus s = WriteChecked();
  if (s == DbStatus::Corrupt) {
    // Damaged while the game ran: the store still holds every value, so a new file gets all of them.
    eng::Log::Error("Settings database '{}' went bad while saving ({}).", path_, db_.LastError());
    db_.Close();
    const std::string aside = SettingDatabase::MoveAside(path_);
    if (!aside.empty()) {
      eng::Log::Error("Moved '{}' to '{}'; writing every setting to a new file.", path_, aside);
      RebaseOnEmptyFile();
      // This is tried once; if it fails too, the rebased changes remain in pending_ for a later
      // Save.
      s = Connect() ? WriteChecked() : DbStatus::Failed;
    }
  }
  if (s != DbStatus::Ok) {
    eng::Log::Error("Settings are not saved to '{}' ({}); {} changes are kept for the next save.", path_,
                    db_.LastError(), pending_.size());
    return false;
  }

  // Same order as in the transaction: empty first, then apply. With a=1 and b=2 stored, a
  // remove-all followed by b=3 leaves only b=3.
  if (removeAll_) committed_.clear();
  for (auto& [name, value] : pending_) {
    if (value) {
      committed_.insert_or_assign(name, std::move(*value));
    } else if (auto it = committed_.find(name); it != committed_.end()) {
      committed_.erase(it);
    }
  }
  pending_.clear();
  removeAll_ = false;
  return true;
}

// If the check fails after a successful commit, pending_ and removeAll_ are still untouched, so
// the same changes can be written again.
DbStatus SettingManager::WriteChecked() {
  const DbStatus s = db_.Write(removeAll_, pending_);
  return s == DbStatus::Ok ? db_.Check() : s;
}

// A pending removal hides the stored value. The pointer leads into one of the maps, so it must not
// be kept across a change to the store.
const SettingValue* SettingManager::Find(std::string_view name) const {
  if (auto it = pending_.find(name); it != pending_.end()) return it->second ? &*it->second : nullptr;
  if (removeAll_) return nullptr;
  auto it = committed_.find(name);
  return it == committed_.end() ? nullptr : &it->second;
}

void SettingManager::Put(std::string_view name, SettingValue value) {
  if (name.empty()) {
    eng::Log::Error("Setting name is invalid.");
    return;
  }
  // Until the file is read, an equal value in memory says nothing about the file.
  if (loaded_) {
    const SettingValue* current = Find(name);
    // The comparison is with the visible value, not the stored one: with 5 stored and 7 pending,
    // setting 5 replaces the 7. Values of different types are never equal, so int 1 over true is
    // kept as a change.
    if (current && *current == value) return;
  }
  // A changed value may have another type, so a mismatch may be warned about again.
  if (auto it = mismatchWarned_.find(name); it != mismatchWarned_.end()) mismatchWarned_.erase(it);
  pending_.insert_or_assign(std::string(name), std::move(value));
}

template <typename T>
T SettingManager::Read(std::string_view name, T defaultValue) const {
  const SettingValue* v = Find(name);
  if (!v) return defaultValue;
  // Matches the exact type only; an int is not read as a float.
  if (const T* t = std::get_if<T>(v)) return *t;
  if (mismatchWarned_.find(name) == mismatchWarned_.end()) {
    mismatchWarned_.emplace(name);
    eng::Log::Warning("Setting '{}' holds a {} value and is read as {}; the default is used.", name,
                      TypeName(SettingTypeOf(*v)), TypeName(SettingTypeOf(SettingValue(std::in_place_type<T>))));
  }
  return defaultValue;
}

bool SettingManager::RemoveSetting(std::string_view name) {
  const bool existed = Find(name) != nullptr;
  // Before the file is read, a removal is recorded even for an unknown name, since the file may
  // hold it; the result then speaks only for what memory shows.
  if (existed || !loaded_) pending_.insert_or_assign(std::string(name), std::nullopt);
  return existed;
}

void SettingManager::RemoveAllSettings() {
  // Earlier changes are obsolete once the table is emptied; later ones collect in pending_ and are
  // applied after it.
  pending_.clear();
  removeAll_ = true;
}

std::vector<std::string> SettingManager::GetAllSettingNames() const {
  std::set<std::string, std::less<>> names;
  if (!removeAll_) {
    for (const auto& entry : committed_) names.insert(entry.first);
  }
  for (const auto& [name, value] : pending_) {
    if (value) {
      names.insert(name);
    } else if (auto it = names.find(name); it != names.end()) {
      names.erase(it);
    }
  }
  return {names.begin(), names.end()};
}

bool SettingManager::GetBool(std::string_view name, bool defaultValue) const { return Read(name, defaultValue); }
void SettingManager::SetBool(std::string_view name, bool value) { Put(name, value); }

int SettingManager::GetInt(std::string_view name, int defaultValue) const { return Read(name, defaultValue); }
void SettingManager::SetInt(std::string_view name, int value) { Put(name, value); }

float SettingManager::GetFloat(std::string_view name, float defaultValue) const { return Read(name, defaultValue); }
void SettingManager::SetFloat(std::string_view name, float value) {
  // Refused before Put, where a NaN would also never equal itself and so would count as a change
  // each time.
  if (!std::isfinite(value)) {
    eng::Log::Error("Setting '{}' is not stored: {} is not a finite number.", name, value);
    return;
  }
  Put(name, value);
}

std::string SettingManager::GetString(std::string_view name, std::string_view defaultValue) const {
  return Read(name, std::string(defaultValue));
}
void SettingManager::SetString(std::string_view name, std::string_view value) { Put(name, std::string(value)); }

}  // namespace fw
