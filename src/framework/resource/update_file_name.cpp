/*
 * Accepts or refuses a file name by its characters and length: 64 characters pass, 65 fail, and
 * "a..b" passes while ".." does not.
 */
#include "framework/resource/update_file_name.h"

namespace fw {

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name.size() > 64 || name.front() == '.') return false;
  for (const char c : name) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!plain) return false;
  }
  return true;
}

}  // namespace fw
