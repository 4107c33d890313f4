// Package mode: reads assets out of the packs in one folder. The asset's pack comes from the pack
// layout; the pack file is read once through the load agent helper (which descrambles it, so the
// framework never sees the key), opened as a zip archive in memory and kept open for later reads.
// A pack that fails to read or open is not cached, so a later read tries again.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "framework/resource/load_resource_agent_helper.h"
#include "framework/resource/zip_memory_archive.h"

namespace fw {

class PackReader {
 public:
  explicit PackReader(std::string folder) : folder_(std::move(folder)) {}

  const std::string& Folder() const { return folder_; }
  // Full path of the pack file that holds the asset at `relative`.
  std::string PackPath(const std::string& relative) const;

  // The bytes of the asset at `relative` (the part after "Assets/MainGame/"); false with the reason
  // in `error` when its pack can not be read or opened or does not hold it.
  bool Read(const std::string& relative, LoadResourceAgentHelper& helper, std::string& bytes, std::string& error);
  bool Contains(const std::string& relative, LoadResourceAgentHelper& helper);
  // Whether the pack that holds `relative` reads and opens (it stays open); false with the reason.
  bool OpensPackOf(const std::string& relative, LoadResourceAgentHelper& helper, std::string& error);

  size_t OpenPackCount() const { return packs_.size(); }
  // Forgets the open packs, e.g. after an update replaced pack files.
  void Clear() { packs_.clear(); }

 private:
  const ZipMemoryArchive* OpenPack(const std::string& relative, LoadResourceAgentHelper& helper, std::string& packName,
                                   std::string& error);

  std::string folder_;
  std::map<std::string, std::unique_ptr<ZipMemoryArchive>, std::less<>> packs_;
};

}  // namespace fw
