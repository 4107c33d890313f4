/*
 * Tries on the data folder what a save needs: makes the path, then opens, writes and removes one
 * small file, and turns the first step that fails into the text returned.
 */
#include "app/data_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fmt/format.h>

namespace app {
namespace {

constexpr const char* kProbeName = ".orerush-write-check";

}  // namespace

std::string PrepareDataFolder(const std::string& folder) {
  if (folder.empty()) return "is not named";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return fmt::format("can not be made: {}", ec.message());
  if (!std::filesystem::is_directory(folder, ec)) return "is not a folder";

  const std::string probe = (std::filesystem::path(folder) / kProbeName).string();
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return fmt::format("can not be written: {}", std::strerror(errno));
  // One byte, so a full disk shows here and not first in the middle of a save.
  const bool wrote = ::write(fd, "x", 1) == 1;
  // Kept before close and unlink run, since either may overwrite errno and the message would then
  // give the wrong reason.
  const int writeError = errno;
  ::close(fd);
  ::unlink(probe.c_str());
  if (!wrote) return fmt::format("can not be written: {}", std::strerror(writeError));
  return {};
}

}  // namespace app
