/*
 * Reads and writes files as raw bytes, runs SQL over short-lived connections and forks the
 * children that the tests watch or compete with for locks. LockHolder talks to its child over two
 * pipes: a command byte goes down, HoldLocks acts on it and one byte comes back, so the parent
 * goes on only when the lock is held, refused or gone.
 */
#include "setting_test_support.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace setting_test {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool ExecSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  // sqlite3_open usually hands out a handle even when it fails, so the close runs in either case;
  // closing null does nothing.
  sqlite3_close(db);
  return ok;
}

std::string QueryText(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string result;
  if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
      // The text belongs to the statement and must be copied before the finalize. An SQL NULL
      // gives a null pointer and leaves the result empty.
      if (const auto* text = sqlite3_column_text(stmt, 0)) result = reinterpret_cast<const char*>(text);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return result;
}

int RunInChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  // _exit skips exit handlers and stdio buffers inherited from the parent, so test output is not
  // printed twice.
  if (pid == 0) _exit(body());
  int status = -1;
  if (pid > 0) waitpid(pid, &status, 0);
  return status;
}

namespace {

void HoldLocks(const std::string& path, int commands, int acks) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_busy_timeout(db, 2000);
  char c = 0;
  // An end of file (the parent is gone) counts as a release.
  while (read(commands, &c, 1) == 1 && c != 'R') {
    // In WAL mode BEGIN EXCLUSIVE alone still lets others read; the exclusive locking mode shuts
    // readers out too.
    const char* sql = c == 'X' ? "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM sqlite_master;"
                               : "BEGIN IMMEDIATE;";
    const char ack = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK ? '1' : '0';
    if (write(acks, &ack, 1) != 1) break;
  }
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  // Sent after the close, so the parent never goes on while the lock is still there.
  const char ack = '1';
  if (write(acks, &ack, 1) != 1) _exit(1);
  _exit(0);
}

}  // namespace

LockHolder::LockHolder(const std::string& path) {
  // A child that died must show up as a failed command, not kill the test with SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
  int down[2], up[2];
  if (pipe(down) != 0) return;
  if (pipe(up) != 0) {
    close(down[0]);
    close(down[1]);
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    // If the child kept its copy of the write end, its read would never see the end of file when
    // the parent goes.
    close(down[1]);
    close(up[0]);
    // Does not return: it ends in _exit, so the child never runs the parent's code below.
    HoldLocks(path, down[0], up[1]);
  }
  close(down[0]);
  close(up[1]);
  toChild_ = down[1];
  fromChild_ = up[0];
}

LockHolder::~LockHolder() {
  if (pid_ <= 0 || Release()) return;
  // The child did not answer: closing its pipe makes it let go and end.
  close(toChild_);
  close(fromChild_);
  waitpid(pid_, nullptr, 0);
}

bool LockHolder::Command(char c) {
  if (pid_ <= 0) return false;
  char ack = 0;
  return write(toChild_, &c, 1) == 1 && read(fromChild_, &ack, 1) == 1 && ack == '1';
}

bool LockHolder::Take(Kind kind) { return Command(kind == Kind::Exclusive ? 'X' : 'W'); }

bool LockHolder::Release() {
  if (pid_ <= 0) return false;
  const bool released = Command('R');
  // The child is gone after a release; later calls answer false without writing to it.
  if (released) {
    close(toChild_);
    close(fromChild_);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  return released;
}

}  // namespace setting_test
