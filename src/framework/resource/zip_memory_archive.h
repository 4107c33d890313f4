// A zip archive opened from bytes in memory (a pack after it was descrambled, or the compressed form
// of an update). The structure is checked whole on opening (CheckZipStructure); an entry is read
// from the archive's own copy of the bytes, stored ones as they are and deflated ones through our
// Inflate, and its CRC checked.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/resource/zip_structure.h"

namespace fw {

class ZipMemoryArchive {
 public:
  ZipMemoryArchive(const ZipMemoryArchive&) = delete;
  ZipMemoryArchive& operator=(const ZipMemoryArchive&) = delete;

  // Null, with the reason in `error`, when the bytes are no sound zip archive.
  static std::unique_ptr<ZipMemoryArchive> Open(std::string bytes, std::string& error);

  bool Contains(std::string_view entryName) const;
  // In the order of the central directory.
  std::vector<std::string> EntryNames() const;
  // The uncompressed size the entry declares; none for a missing entry.
  std::optional<uint32_t> EntrySize(std::string_view entryName) const;
  // The whole uncompressed entry; false with the reason in `error` for a missing or damaged entry.
  bool Read(std::string_view entryName, std::string& out, std::string& error) const;

 private:
  ZipMemoryArchive() = default;
  const ZipEntryLayout* Find(std::string_view entryName) const;

  std::string bytes_;
  std::vector<ZipEntryLayout> entries_;
  std::map<std::string, size_t, std::less<>> byName_;
};

}  // namespace fw
