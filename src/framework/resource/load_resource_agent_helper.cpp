/*
 * Reads a regular file into memory in one go, with a separate message for each failure.
 */
#include "framework/resource/load_resource_agent_helper.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fw {

bool DefaultLoadResourceAgentHelper::ReadFile(const std::string& fullPath, std::string& bytes, std::string& error) {
  std::error_code ec;
  // The error_code overload reports trouble as false instead of throwing; a directory is refused
  // here too.
  if (!std::filesystem::is_regular_file(fullPath, ec)) {
    error = "File '" + fullPath + "' does not exist.";
    return false;
  }
  // Binary mode keeps the bytes exact, with no newline translation on Windows.
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) {
    error = "Can not open file '" + fullPath + "'.";
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "Can not read file '" + fullPath + "'.";
    return false;
  }
  return true;
}

}  // namespace fw
