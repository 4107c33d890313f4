/*
 * Turns the version file's JSON text into a VersionInfo. ReadMember range-checks each required
 * integer into a local object, and the caller's object is assigned once every check has passed;
 * the first failure ends the parse and gives the reason.
 */
#include "framework/resource/version_info.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace fw {
namespace {

bool ReadMember(const nlohmann::json& object, const char* key, int32_t& out, std::string& error) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) {
    error = std::string("member '") + key + "' is missing or not an integer";
    return false;
  }
  // The parser keeps non-negative and negative integers as different types, so each is compared in
  // its own. Read as int64_t at once, 18446744073709551615 would become -1 and pass for a valid
  // value.
  const bool fits = it->is_number_unsigned()
                        ? it->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                        : it->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                              it->get<int64_t>() <= std::numeric_limits<int32_t>::max();
  if (!fits) {
    error = std::string("member '") + key + "' does not fit 32 bits";
    return false;
  }
  out = static_cast<int32_t>(it->get<int64_t>());
  return true;
}

}  // namespace

bool VersionInfo::Parse(const std::string& text, VersionInfo& out, std::string& error) {
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    error = std::string("version file is not JSON: ") + e.what();
    return false;
  }
  if (!root.is_object()) {
    error = "version file is not a JSON object";
    return false;
  }
  VersionInfo info;
  if (!ReadMember(root, "InternalResourceVersion", info.InternalResourceVersion, error) ||
      !ReadMember(root, "VersionListLength", info.VersionListLength, error) ||
      !ReadMember(root, "VersionListHashCode", info.VersionListHashCode, error) ||
      !ReadMember(root, "VersionListZipLength", info.VersionListZipLength, error) ||
      !ReadMember(root, "VersionListZipHashCode", info.VersionListZipHashCode, error)) {
    return false;
  }
  if (info.VersionListLength < 0 || info.VersionListZipLength < 0) {
    error = "version file gives a negative length";
    return false;
  }
  // The signature is optional at this stage: an unsigned file still parses, and VerifyVersionList
  // is what turns an empty signature down.
  if (const auto it = root.find("VersionListSignature"); it != root.end() && it->is_string()) {
    info.VersionListSignature = it->get<std::string>();
  }
  out = info;
  return true;
}

}  // namespace fw
