// Turns asset folders into the game's resource packs, laid out as the update server serves them:
//   <out>/<Pack>.pack            the packs (zip archives, first 220 bytes scrambled with the key)
//   <out>/version_list.json      the version list (fw::PackVersionList), with its creation time:
//                                kept from the list already in <out> when version and packs are the
//                                same (a rebuild is byte-identical), else BuildOptions::createdAt
//   <out>/version.txt            the version file: InternalResourceVersion and the length and hash
//                                code of the version list and of its compressed form, and the
//                                list's Ed25519 signature when a signing key is given
//   <out>/Android/<file>.zip     the compressed forms an update downloads: each pack and the
//                                version list, each as a one-entry zip archive
// Which asset goes into which pack is fw::PackNameFor; a pack with no asset is not written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace packs {

struct BuildOptions {
  std::vector<std::string> sourceRoots;  // searched in order; the first root that holds a path wins
  std::string outputDir;
  std::string key;  // the 13 ASCII characters of the build's RES_KEY
  int32_t internalResourceVersion = 1;
  int64_t createdAt = 0;       // Unix seconds for a new list; 0: now
  std::string signingKeyFile;  // fw::ReadSigningKeyFile; empty: the version list goes unsigned
};

inline constexpr const char* kVersionFileName = "version.txt";
inline constexpr const char* kUpdateFolderName = "Android";

// Builds every pack; on failure answers false with the reason in `error`.
bool BuildPacks(const BuildOptions& options, std::string& error);

}  // namespace packs
