// The settings store's file: one SQLite database with a single table of typed values, in WAL mode
// with synchronous=FULL, so a commit that has returned is on disk even if the process dies next.
// Every call reports how it went instead of throwing; the store decides what to do about it.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "framework/setting/setting_value.h"

struct sqlite3;

namespace fw {

enum class DbStatus {
  Ok,
  Busy,     // another connection holds the lock longer than the busy timeout
  Corrupt,  // not a database, damaged, or not laid out as a settings database
  Failed,   // anything else: cannot create the file, read-only, out of space, ...
};

class SettingDatabase {
 public:
  // name -> new value, or nullopt for a removed setting.
  using Changes = std::map<std::string, std::optional<SettingValue>, std::less<>>;
  using Values = std::map<std::string, SettingValue, std::less<>>;

  SettingDatabase() = default;
  ~SettingDatabase();
  SettingDatabase(const SettingDatabase&) = delete;
  SettingDatabase& operator=(const SettingDatabase&) = delete;

  // Opens (creating if missing) and checks that the file is a settings database; on anything but
  // Ok the connection is closed again, so Open can simply be called again later.
  DbStatus Open(const std::string& path, int busyTimeoutMs);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }

  // Rows whose type code or value does not fit are skipped with a warning: one bad row should
  // not cost the player every other setting.
  DbStatus ReadAll(Values& out);
  // One transaction: optionally empty the table, then apply the changes.
  DbStatus Write(bool removeAll, const Changes& changes);
  // Walks every page and index of the file. A damaged b-tree can still give up its rows and even
  // take a commit, after which the rows no longer read back: Corrupt for any damage found.
  DbStatus Check();

  const std::string& LastError() const { return lastError_; }

  // Reads the values of the file at `path` without writing anything, not even SQLite's lock and
  // index side files: for a file that can not be opened for writing (a read-only or full disk).
  // Only while no write-ahead log or rollback journal holds changes the file itself does not have;
  // `error` says why not otherwise.
  static DbStatus ReadAllWithoutWriting(const std::string& path, Values& out, std::string& error);

  // Renames the file and its journal side files to "<path>.<UTC time>.corrupt" (the side files
  // keep their suffixes after that name, so the pair can still be opened for a rescue). Returns
  // the new name, or an empty string if nothing could be renamed.
  static std::string MoveAside(const std::string& path);

 private:
  DbStatus Fail(int rc, const char* what);
  // Failed, for a call made before Open() succeeded.
  DbStatus NotOpen();
  DbStatus Exec(const char* sql);
  DbStatus CheckSchema();

  sqlite3* db_ = nullptr;
  std::string path_;
  std::string lastError_;
};

}  // namespace fw
