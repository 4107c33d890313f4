// The version list: which packs a resource version has, with the length and hash code of each pack
// as stored (what the game reads) and of its compressed form in the update folder (what an update
// downloads). Hash codes are PackHashCode (CRC-32). Written by the pack builder as JSON:
//   {"InternalResourceVersion": 1,
//    "Packs": [{"Name": "Data", "Length": 1234, "HashCode": -5, "ZipLength": 1200, "ZipHashCode": 7,
//               "Sha256": "<hex>"}, ...]}
// "Sha256" is the SHA-256 digest of the stored pack (fw::Sha256Hex), which a signed list must give.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fw {

struct PackVersionInfo {
  std::string name;  // without extension: the file is PackFileName(name)
  int32_t length = 0;
  int32_t hashCode = 0;
  int32_t zipLength = 0;
  int32_t zipHashCode = 0;
  std::string sha256;  // empty when the list gives none

  bool operator==(const PackVersionInfo&) const = default;
};

struct PackVersionList {
  int32_t internalResourceVersion = 0;
  std::vector<PackVersionInfo> packs;

  const PackVersionInfo* Find(const std::string& name) const;
  std::string ToJson() const;
  // Fills `out` from the JSON text; on a malformed text answers false, says why in `error` and
  // leaves `out` as it was.
  static bool Parse(const std::string& text, PackVersionList& out, std::string& error);
};

}  // namespace fw
