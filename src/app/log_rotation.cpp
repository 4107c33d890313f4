/*
 * Renames an existing log to its ".1" name; having no log to rename counts as success.
 */
#include "app/log_rotation.h"

#include <filesystem>

namespace app {

bool KeepPreviousLog(const std::string& path, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return true;
  std::filesystem::rename(path, path + ".1", ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  return true;
}

}  // namespace app
