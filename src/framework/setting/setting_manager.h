// The persistent settings store: typed values (bool, int, float, string) under string keys, kept
// in one SQLite file (the game passes <data folder>/settings.db).
//
// - Writes stay in memory until Save(); reads see them at once. Save() writes only the settings
//   changed since the last save, in one transaction, and when it returns true they are on disk:
//   the process may be killed right afterwards without losing them.
// - A file that is not a readable settings database (garbage, truncated, damaged, someone else's
//   tables) is renamed to "<path>.<UTC time>.corrupt" with a logged error, and the store starts
//   from defaults in a new file. A file that gives up its values but fails the integrity check
//   (or fails it after a save) is moved aside the same way, and every value the store holds goes
//   to the new file on the next save. It never throws and never crashes over a bad file.
// - A file locked by another process is left alone: opening it starts from defaults, and Save()
//   waits up to the busy timeout, then reports false and keeps every unsaved write, so that a
//   later Save() writes them. (Values already in such a file are read on the first save that
//   gets through; writes made before then win over them.)
// - A file that exists but can not be opened for writing (a read-only or full disk) is still read,
//   without writing anything, when that can be done exactly: the game shows the stored progress
//   instead of defaults, and a later save that gets through writes only what changed on top of it.
//   Open() still reports false, and every Save() until then reports false and keeps its changes.
// - Close() (and the destructor) saves what is pending. The game saves explicitly at its exit
//   points, but a shutdown that bypasses them (a framework restart, a tear-down) would otherwise
//   silently drop the progress earned since the last save; one more transaction costs nothing.
// - A value read through a getter of another type (GetInt on a string) yields the caller's
//   default and logs one warning per key: converting between kinds would hide the bug that mixed
//   them up. HasSetting answers for values of any type.
// - Not-a-number and infinite floats are refused (logged), since SQLite cannot keep a NaN.
//
// Main thread only, like the rest of the framework.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/setting/setting_database.h"
#include "framework/setting/setting_value.h"

namespace fw {

class SettingManager {
 public:
  static constexpr int kDefaultBusyTimeoutMs = 1000;

  SettingManager() = default;
  explicit SettingManager(const std::string& path);
  ~SettingManager();
  SettingManager(const SettingManager&) = delete;
  SettingManager& operator=(const SettingManager&) = delete;

  // Closes the current file first (saving it). True when the file is open and read; false when
  // it is locked or cannot be created, in which case the store runs on defaults and Save()
  // tries again.
  bool Open(const std::string& path);
  void Close();
  const std::string& Path() const { return path_; }
  // Whether the values of the file are known (it was read, or it is new).
  bool IsLoaded() const { return loaded_; }
  // Whether the file is open for writing; without that every Save() fails until a reconnect works.
  bool IsOpenForWriting() const { return db_.IsOpen(); }

  int BusyTimeoutMs() const { return busyTimeoutMs_; }
  // Takes effect on the next Open (or the next reconnect in Save).
  void SetBusyTimeoutMs(int ms) { busyTimeoutMs_ = ms < 0 ? 0 : ms; }

  bool Save();
  bool HasPendingChanges() const { return removeAll_ || !pending_.empty(); }

  bool HasSetting(std::string_view name) const { return Find(name) != nullptr; }
  // True when the setting existed.
  bool RemoveSetting(std::string_view name);
  void RemoveAllSettings();
  // Sorted by name.
  std::vector<std::string> GetAllSettingNames() const;

  bool GetBool(std::string_view name, bool defaultValue = false) const;
  void SetBool(std::string_view name, bool value);
  int GetInt(std::string_view name, int defaultValue = 0) const;
  void SetInt(std::string_view name, int value);
  float GetFloat(std::string_view name, float defaultValue = 0.0f) const;
  void SetFloat(std::string_view name, float value);
  std::string GetString(std::string_view name, std::string_view defaultValue = {}) const;
  void SetString(std::string_view name, std::string_view value);

 private:
  // Opens the file and reads it if it was not read yet; moves a bad file aside once.
  bool Connect();
  // The file can not be opened for writing: its values are read without writing, if they can be.
  void ReadWithoutWriting();
  // The file was moved aside: everything the store shows must be written to the new one.
  void RebaseOnEmptyFile();
  // A commit into a damaged file can succeed and still not read back, so a write counts only once
  // the file checks out afterwards.
  DbStatus WriteChecked();
  const SettingValue* Find(std::string_view name) const;
  void Put(std::string_view name, SettingValue value);
  template <typename T>
  T Read(std::string_view name, T defaultValue) const;

  SettingDatabase db_;
  std::string path_;
  int busyTimeoutMs_ = kDefaultBusyTimeoutMs;
  bool loaded_ = false;
  bool removeAll_ = false;
  SettingDatabase::Values committed_;  // what the file holds, once loaded_
  SettingDatabase::Changes pending_;
  mutable std::set<std::string, std::less<>> mismatchWarned_;
};

}  // namespace fw
