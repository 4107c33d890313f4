/*
 * Serves assets from packs that are opened on first use and then kept in a map by pack name. Read,
 * Contains and OpensPackOf all go through OpenPack, so any of them may load a whole pack file into
 * memory. Later calls for the same pack skip the helper.
 */
#include "framework/resource/pack_reader.h"

#include <filesystem>

#include "framework/resource/pack_layout.h"

namespace fw {

std::string PackReader::PackPath(const std::string& relative) const {
  return (std::filesystem::path(folder_) / PackFileName(PackNameFor(relative))).string();
}

// `packName` is set even when opening fails. The returned archive belongs to the map and stays
// valid until Clear or the reader's destruction; adding other packs does not move it.
const ZipMemoryArchive* PackReader::OpenPack(const std::string& relative, LoadResourceAgentHelper& helper,
                                             std::string& packName, std::string& error) {
  packName = std::string(PackNameFor(relative));
  if (const auto open = packs_.find(packName); open != packs_.end()) return open->second.get();
  const std::string path = PackPath(relative);
  std::string bytes;
  std::string readError;
  if (!helper.ReadFile(path, bytes, readError)) {
    // A helper may fail without giving a reason, so a general one stands in.
    error = "Can not read pack '" + path + "': " + (readError.empty() ? std::string("read failed") : readError);
    return nullptr;
  }
  std::string zipError;
  std::unique_ptr<ZipMemoryArchive> archive = ZipMemoryArchive::Open(std::move(bytes), zipError);
  if (!archive) {
    error = "Can not open pack '" + path + "': " + zipError;
    return nullptr;
  }
  // Only an archive that opened gets this far, which is why failures are retried.
  return packs_.emplace(packName, std::move(archive)).first->second.get();
}

bool PackReader::Read(const std::string& relative, LoadResourceAgentHelper& helper, std::string& bytes,
                      std::string& error) {
  std::string packName;
  const ZipMemoryArchive* archive = OpenPack(relative, helper, packName, error);
  if (!archive) return false;
  const std::string entry = PackEntryName(relative);
  std::string entryError;
  // The pack is open at this point, so a failure concerns this entry alone and the message names
  // both entry and pack.
  if (!archive->Read(entry, bytes, entryError)) {
    error = "Asset '" + entry + "' can not be read from pack '" + packName + "': " + entryError;
    return false;
  }
  return true;
}

bool PackReader::OpensPackOf(const std::string& relative, LoadResourceAgentHelper& helper, std::string& error) {
  std::string packName;
  return OpenPack(relative, helper, packName, error) != nullptr;
}

// False covers both a pack that would not open and a missing entry, and the reason is discarded;
// OpensPackOf tells the two apart.
bool PackReader::Contains(const std::string& relative, LoadResourceAgentHelper& helper) {
  std::string packName;
  std::string error;
  const ZipMemoryArchive* archive = OpenPack(relative, helper, packName, error);
  return archive && archive->Contains(PackEntryName(relative));
}

}  // namespace fw
