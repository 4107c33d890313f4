/*
 * Keeps settings in one SQLite table with a name, a type code and a value per row. Open connects
 * and checks or creates the table; ReadAll and Write then move sets of values, and Check looks for
 * damage deeper in the file. SQLite's result codes are reduced to a DbStatus, with the text of the
 * latest failure in lastError_. Corrupt covers both damaged files and databases of another layout;
 * MoveAside renames such a file so that the next Open can create a fresh one.
 */
#include "framework/setting/setting_database.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace fw {
namespace {

constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

struct StmtDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

DbStatus Classify(int rc) {
  // Extended codes keep the primary code in the low byte. SQLITE_BUSY_SNAPSHOT is 517, and 517 &
  // 0xff is 5, SQLITE_BUSY, so it counts as Busy.
  switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
      return DbStatus::Ok;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return DbStatus::Busy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return DbStatus::Corrupt;
    default:
      return DbStatus::Failed;
  }
}

std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// Side files count as well: a free name with an old "-wal" beside it would pair that log with the
// database moved there.
bool AnyExists(const std::string& base) {
  std::error_code ec;
  if (std::filesystem::exists(base, ec)) return true;
  for (const char* side : kSideFiles) {
    if (std::filesystem::exists(base + side, ec)) return true;
  }
  return false;
}

// An SQLite URI names the file by a path in which '?', '#' and '%' would mean something else.
std::string FileUri(const std::string& path) {
  std::string uri = "file:";
  // Escaping goes byte by byte, so '?' becomes "%3F" and a two-byte UTF-8 character becomes two
  // escapes. '/' stays as it is because it separates directories.
  for (const unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += fmt::format("%{:02X}", c);
    }
  }
  return uri;
}

}  // namespace

SettingDatabase::~SettingDatabase() { Close(); }

void SettingDatabase::Close() {
  if (!db_) return;
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

DbStatus SettingDatabase::NotOpen() {
  lastError_ = "not open";
  return DbStatus::Failed;
}

// Call this before any other SQLite call on db_, since sqlite3_errmsg describes the most recent
// one.
DbStatus SettingDatabase::Fail(int rc, const char* what) {
  lastError_ = fmt::format("{}: {}", what, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
  const DbStatus s = Classify(rc);
  // A step that ends with SQLITE_DONE where a row was needed is no error to SQLite, yet the caller
  // must not see Ok.
  return s == DbStatus::Ok ? DbStatus::Failed : s;
}

DbStatus SettingDatabase::Exec(const char* sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  if (rc == SQLITE_OK) return DbStatus::Ok;
  lastError_ = fmt::format("{}: {}", sql, message ? message : sqlite3_errstr(rc));
  // SQLite allocated the message, so it is released with sqlite3_free, after its text was copied
  // into lastError_. A null pointer is allowed.
  sqlite3_free(message);
  const DbStatus s = Classify(rc);
  return s == DbStatus::Ok ? DbStatus::Failed : s;
}

DbStatus SettingDatabase::Open(const std::string& path, int busyTimeoutMs) {
  Close();
  path_ = path;
  lastError_.clear();
  const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open usually still hands out a handle. The message is read from it first, and then
    // it has to be closed like any other.
    const DbStatus s = Fail(rc, "open");
    Close();
    return s;
  }
  sqlite3_extended_result_codes(db_, 1);
  // Set before the first statement so that CheckSchema, too, waits up to this long for a locked
  // file before it gives up with Busy.
  sqlite3_busy_timeout(db_, busyTimeoutMs);

  // Reading the schema is the first read of the file, so it is what finds a file that is no
  // database at all. Damage further in is the store's to find with Check(), once it holds every
  // value that still reads.
  DbStatus s = CheckSchema();
  if (s == DbStatus::Ok) {
    sqlite3_stmt* raw = nullptr;
    int jrc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &raw, nullptr);
    // The wrapper takes the statement before the code is looked at; after a failed prepare `raw`
    // is null and there is nothing to finalize.
    Stmt stmt(raw);
    if (jrc == SQLITE_OK) jrc = sqlite3_step(stmt.get());
    if (jrc != SQLITE_ROW) {
      s = Fail(jrc, "journal_mode");
    } else {
      const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
      // Without WAL the rollback journal with full syncs is still crash-safe, only slower.
      if (path != ":memory:" && (!mode || std::string_view(mode) != "wal")) {
        eng::Log::Warning("Settings database '{}' runs in journal mode '{}', not WAL.", path, mode ? mode : "?");
      }
    }
  }
  // In WAL mode FULL syncs the log at each commit; with NORMAL a power cut could undo the latest
  // commits.
  if (s == DbStatus::Ok) s = Exec("PRAGMA synchronous=FULL");
  // A connection that is only partly set up is not kept: db_ is null after any failure, and
  // lastError_ still holds the reason.
  if (s != DbStatus::Ok) Close();
  return s;
}

DbStatus SettingDatabase::CheckSchema() {
  sqlite3_stmt* raw = nullptr;
  // For a missing table this query gives no rows instead of an error, so an empty `seen` further
  // down means that there is no such table.
  int rc = sqlite3_prepare_v2(db_, "SELECT name, pk FROM pragma_table_info('settings')", -1, &raw, nullptr);
  Stmt columns(raw);
  if (rc != SQLITE_OK) return Fail(rc, "schema");
  std::set<std::string> seen;
  bool namePrimary = false;
  while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
    const auto* col = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0));
    if (!col) continue;
    seen.insert(col);
    // pk is the column's place in the primary key, counted from 1, and 0 outside it. Write relies
    // on the key, because INSERT OR REPLACE replaces a row only when it clashes with one.
    if (std::string_view(col) == "name" && sqlite3_column_int(columns.get(), 1) == 1) namePrimary = true;
  }
  if (rc != SQLITE_DONE) return Fail(rc, "schema");

  if (!seen.empty()) {
    if (namePrimary && seen.count("type") && seen.count("value")) return DbStatus::Ok;
    lastError_ = "table 'settings' has the wrong columns";
    return DbStatus::Corrupt;
  }

  raw = nullptr;
  rc = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master", -1, &raw, nullptr);
  Stmt count(raw);
  if (rc == SQLITE_OK) rc = sqlite3_step(count.get());
  if (rc != SQLITE_ROW) return Fail(rc, "schema");
  // Someone else's database: it is kept (moved aside), never written into.
  if (sqlite3_column_int(count.get(), 0) != 0) {
    lastError_ = "the file holds other tables and no 'settings' table";
    return DbStatus::Corrupt;
  }
  // `value` has no declared type, so SQLite keeps each value in the storage class it was bound
  // with. ReadAll compares that class with the type code.
  return Exec("CREATE TABLE settings (name TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
}

DbStatus SettingDatabase::ReadAll(Values& out) {
  if (!db_) return NotOpen();
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT name, type, value FROM settings", -1, &raw, nullptr);
  Stmt stmt(raw);
  if (rc != SQLITE_OK) return Fail(rc, "read");
  // Cleared only once the query is prepared. If a later row fails, the rows before it stay in
  // `out` although the status is an error, so what still reads is not lost.
  out.clear();
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    sqlite3_stmt* s = stmt.get();
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    if (!name) continue;
    std::string key(name, static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    // The storage class is asked for before the value is fetched, because a fetch may convert the
    // column and leave its type undefined.
    const int stored = sqlite3_column_type(s, 2);
    const sqlite3_int64 code = sqlite3_column_int64(s, 1);
    std::optional<SettingValue> value;
    if (code == static_cast<int>(SettingType::Bool) && stored == SQLITE_INTEGER) {
      value = sqlite3_column_int64(s, 2) != 0;
    } else if (code == static_cast<int>(SettingType::Int) && stored == SQLITE_INTEGER) {
      const sqlite3_int64 i = sqlite3_column_int64(s, 2);
      // 2147483648 leaves `value` empty, so the row is skipped with a warning and not wrapped to a
      // negative number.
      if (i >= INT_MIN && i <= INT_MAX) value = static_cast<int>(i);
    } else if (code == static_cast<int>(SettingType::Float) && (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER)) {
      value = static_cast<float>(sqlite3_column_double(s, 2));
    } else if (code == static_cast<int>(SettingType::String) && stored == SQLITE_TEXT) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
      value = std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, 2)));
    }
    if (!value) {
      eng::Log::Warning("Setting '{}' in '{}' has an unreadable value and is ignored.", key, path_);
      continue;
    }
    out.insert_or_assign(std::move(key), std::move(*value));
  }
  if (rc != SQLITE_DONE) return Fail(rc, "read");
  return DbStatus::Ok;
}

DbStatus SettingDatabase::ReadAllWithoutWriting(const std::string& path, Values& out, std::string& error) {
  std::error_code ec;
  // An immutable read sees the file alone: committed changes still in the write-ahead log would be
  // missed, and a rollback journal left by a crash would have to be played back first.
  for (const char* side : {"-wal", "-journal"}) {
    const auto size = std::filesystem::file_size(path + side, ec);
    // An error here usually means that the side file does not exist, and an empty one holds no
    // changes; neither stands in the way.
    if (!ec && size > 0) {
      error = fmt::format("its {} file holds changes that are not in the file itself", side + 1);
      return DbStatus::Failed;
    }
  }
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = "there is no such file";
    return DbStatus::Failed;
  }
  SettingDatabase reader;
  reader.path_ = path;
  // immutable=1 makes SQLite take no locks and look for no log or journal. It can only be given in
  // a URI, hence the escaped path and SQLITE_OPEN_URI.
  const int rc = sqlite3_open_v2((FileUri(path) + "?immutable=1").c_str(), &reader.db_,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  DbStatus s = rc == SQLITE_OK ? reader.ReadAll(out) : reader.Fail(rc, "open");
  if (s != DbStatus::Ok) error = reader.LastError();
  return s;
}

// Applies everything in one transaction, so a failure leaves the table as it was. A change with a
// value stores it and one without deletes the name; with removeAll the table is emptied first and
// ends up holding just the values given here.
DbStatus SettingDatabase::Write(bool removeAll, const Changes& changes) {
  if (!db_) return NotOpen();
  // IMMEDIATE takes the write lock up front, so a busy database fails here and not half-way.
  DbStatus s = Exec("BEGIN IMMEDIATE");
  if (s != DbStatus::Ok) return s;

  sqlite3_stmt* raw = nullptr;
  int rc = SQLITE_OK;
  Stmt upsert, erase;
  if (removeAll) s = Exec("DELETE FROM settings");
  if (s == DbStatus::Ok) {
    rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO settings (name, type, value) VALUES (?1, ?2, ?3)", -1, &raw,
                            nullptr);
    upsert.reset(raw);
    if (rc == SQLITE_OK) {
      rc = sqlite3_prepare_v2(db_, "DELETE FROM settings WHERE name = ?1", -1, &raw, nullptr);
      erase.reset(raw);
    }
    if (rc != SQLITE_OK) s = Fail(rc, "prepare");
  }
  for (auto it = changes.begin(); s == DbStatus::Ok && it != changes.end(); ++it) {
    const std::string& name = it->first;
    sqlite3_stmt* st = it->second ? upsert.get() : erase.get();
    // Both statements are reused from row to row, and SQLite refuses new bindings on one that has
    // been stepped and not reset.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    // SQLITE_STATIC lets SQLite read the string in place, which works because `changes` outlives
    // the step.
    sqlite3_bind_text(st, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    if (it->second) {
      const SettingValue& v = *it->second;
      sqlite3_bind_int(st, 2, static_cast<int>(SettingTypeOf(v)));
      if (const bool* b = std::get_if<bool>(&v)) sqlite3_bind_int(st, 3, *b ? 1 : 0);
      if (const int* i = std::get_if<int>(&v)) sqlite3_bind_int(st, 3, *i);
      if (const float* f = std::get_if<float>(&v)) sqlite3_bind_double(st, 3, *f);
      if (const std::string* t = std::get_if<std::string>(&v)) {
        sqlite3_bind_text(st, 3, t->data(), static_cast<int>(t->size()), SQLITE_STATIC);
      }
    }
    rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) s = Fail(rc, "write");
  }
  // The statements are finalized before the transaction ends, so that none is still active when
  // COMMIT or ROLLBACK runs.
  upsert.reset();
  erase.reset();
  if (s == DbStatus::Ok) s = Exec("COMMIT");
  // Some errors make SQLite roll back by itself, while a busy COMMIT leaves the transaction open.
  // Autocommit is off only in the second case, and a ROLLBACK without a transaction would be an
  // error.
  if (s != DbStatus::Ok && !sqlite3_get_autocommit(db_)) {
    // The cause is saved because a failing ROLLBACK would overwrite it in lastError_.
    const std::string cause = lastError_;
    Exec("ROLLBACK");
    lastError_ = cause;
  }
  return s;
}

DbStatus SettingDatabase::Check() {
  if (!db_) return NotOpen();
  sqlite3_stmt* raw = nullptr;
  // The argument 1 stops the check at the first problem, which is enough to settle the verdict.
  // Damage usually arrives as text in the row, not as an error code.
  int rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check(1)", -1, &raw, nullptr);
  Stmt stmt(raw);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt.get());
  if (rc != SQLITE_ROW) return Fail(rc, "check");
  const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
  if (verdict && std::string_view(verdict) == "ok") return DbStatus::Ok;
  lastError_ = fmt::format("check: {}", verdict ? verdict : "no verdict");
  std::replace(lastError_.begin(), lastError_.end(), '\n', ' ');  // one log line
  return DbStatus::Corrupt;
}

// Close the database first: an open connection would go on using the renamed file.
std::string SettingDatabase::MoveAside(const std::string& path) {
  const std::string stem = path + "." + UtcStamp();
  std::string target = stem + ".corrupt";
  // The stamp counts whole seconds, so a second move within the same one gets "-2" before
  // ".corrupt", the next "-3".
  for (int n = 2; AnyExists(target); ++n) target = fmt::format("{}-{}.corrupt", stem, n);

  std::error_code ec;
  // The main file moves first. If that fails, nothing has changed yet, and the empty result tells
  // the caller so.
  std::filesystem::rename(path, target, ec);
  if (ec) {
    eng::Log::Error("Can not move '{}' to '{}': {}", path, target, ec.message());
    return {};
  }
  for (const char* side : kSideFiles) {
    const std::string from = path + side;
    if (!std::filesystem::exists(from, ec)) continue;
    // Side files take the new name plus their suffix, so SQLite still finds them with the moved
    // database.
    std::filesystem::rename(from, target + side, ec);
    // A side file left behind would be read together with the new, empty database.
    if (ec) std::filesystem::remove(from, ec);
  }
  return target;
}

}  // namespace fw
