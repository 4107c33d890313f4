// Shared by the settings store tests: a scratch folder per test, raw SQLite access to the file
// behind the store, and other processes (a forked child that runs a function, one that holds a
// lock on the database until told to let go).
//
// A child is always forked while the parent holds no connection to the file in question:
// SQLite's locks belong to a process, and a connection carried across fork would mix them up.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace setting_test {

using TempFolder = testing_support::TempFolder;

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

// Runs statements on the file through a connection of its own; false if any fails.
bool ExecSql(const std::string& path, const std::string& sql);
// The first column of the first row, as text; empty when there is none.
std::string QueryText(const std::string& path, const std::string& sql);

// Runs `body` in a forked child; returns the child's wait status. The child ends with
// _exit(body()), or however `body` ends it.
int RunInChild(const std::function<int()>& body);

// A child process with its own connection to a database, which it locks on request.
class LockHolder {
 public:
  enum class Kind {
    Writer,     // a write transaction: other writers wait, readers go on
    Exclusive,  // an exclusive lock: nobody else may even read
  };
  explicit LockHolder(const std::string& path);
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  // True once the child holds the lock.
  bool Take(Kind kind);
  // Ends the child's transaction and connection; true once it has let go.
  bool Release();

 private:
  bool Command(char c);

  pid_t pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
};

}  // namespace setting_test
