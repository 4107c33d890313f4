// The version list: which packs a resource version has, with the length and hash code of each pack
// as stored (what the game reads) and of its compressed form in the update folder (what an update
// downloads). Hash codes are PackHashCode (CRC-32). Written by the pack builder as JSON:
//   {"InternalResourceVersion": 1, "CreatedAt": 1767225600,
//    "Packs": [{"Name": "Data", "Length": 1234, "HashCode": -5, "ZipLength": 1200, "ZipHashCode": 7,
//               "Sha256": "<hex>"}, ...]}
// "Sha256" is the SHA-256 digest of the stored pack (fw::Sha256Hex), which a signed list must give.
// "CreatedAt" is when the builder made the list (Unix seconds, UTC); lists of older builders have
// none, which reads as 0: made before any list that has one.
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
  int64_t createdAt = 0;  // 0: the list does not say
  std::vector<PackVersionInfo> packs;

  bool operator==(const PackVersionList&) const = default;

  const PackVersionInfo* Find(const std::string& name) const;
  std::string ToJson() const;
  // Fills `out` from the JSON text; on a malformed text answers false, says why in `error` and
  // leaves `out` as it was.
  static bool Parse(const std::string& text, PackVersionList& out, std::string& error);
};

}  // namespace fw
