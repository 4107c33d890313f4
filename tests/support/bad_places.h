// Places where the player's data can not be kept: a full disk and folders that can not be used.
// Tests run as root, where mode bits stop no write, so these are ones that fail for root too: a path
// through a regular file, a folder under /proc, a folder where a file belongs, and a file size limit
// (RLIMIT_FSIZE with SIGXFSZ ignored), under which writes fail with EFBIG as on a full disk.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace testing_support {

// A folder that exists and that nobody may write into, and one under it that can not be made.
inline constexpr const char* kUnwritableFolder = "/proc/self";
inline constexpr const char* kUnmakableFolder = "/proc/self/orerush";

// Writes that would make a file longer than `bytes` fail with EFBIG while it lives, as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

// The regular file "plain" in `folder`, where a folder is expected; answers `below` under it
// ("plain" itself when `below` is empty), a path no one can make.
inline std::string PathThroughAFile(const TempFolder& folder, const std::string& below = "") {
  folder.Write("plain", "a file, not a folder");
  return folder.PathOf(below.empty() ? "plain" : "plain/" + below);
}

// A folder, with something inside, at `relative` where a file is expected; answers its path.
inline std::string FolderWhereAFileBelongs(const TempFolder& folder, const std::string& relative) {
  std::filesystem::create_directories(folder.PathOf(relative + "/inside"));
  return folder.PathOf(relative);
}

}  // namespace testing_support
