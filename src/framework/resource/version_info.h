// The version file of the update server ("version.txt"): the latest internal resource version and
// the length and hash code (PackHashCode) of the latest version list and of its compressed form.
//   {"InternalResourceVersion": 2, "VersionListLength": 310, "VersionListHashCode": -12,
//    "VersionListZipLength": 260, "VersionListZipHashCode": 99, "VersionListSignature": "<hex>"}
// The signature (fw::SignVersionList) is of the uncompressed list; older files have none.
#pragma once

#include <cstdint>
#include <string>

namespace fw {

struct VersionInfo {
  int32_t InternalResourceVersion = 0;
  int32_t VersionListLength = 0;
  int32_t VersionListHashCode = 0;
  int32_t VersionListZipLength = 0;
  int32_t VersionListZipHashCode = 0;
  std::string VersionListSignature;  // empty when the file has none (or it is no string)

  // Reads the UTF-8 text; false, with the reason in `error` and `out` unchanged, when it is no JSON
  // object or a member is missing, not an integer or outside 32 bits. A length must not be negative.
  static bool Parse(const std::string& text, VersionInfo& out, std::string& error);
};

}  // namespace fw
