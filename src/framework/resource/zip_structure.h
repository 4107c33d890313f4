// Our own check of a zip archive's structure, before libzip reads it: the end record, the central
// directory and every local header must agree, and every entry's data must lie in the archive,
// clear of every other entry and of the directory. libzip on its own takes archives that other
// readers see differently (a local header naming another file than the directory, entries that
// overlap, so one small archive unpacks to much more than it holds); the packs and update files the
// pack builder makes never look like that, so what does is refused before it is opened.
//
// Taken: one disk, no ZIP64, no encryption, no data descriptors (sizes after the data), methods
// store and deflate, entry names that are relative paths without "." or ".." parts, each once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

struct ZipEntryLayout {
  std::string name;
  uint16_t method = 0;  // 0 store, 8 deflate
  uint32_t crc = 0;
  uint32_t compressedSize = 0;
  uint32_t size = 0;
  uint32_t localHeaderOffset = 0;
  uint32_t dataOffset = 0;  // where the (compressed) data starts
};

inline constexpr uint16_t kZipMethodStore = 0;
inline constexpr uint16_t kZipMethodDeflate = 8;

// The entries in directory order, or false with the reason in `error` (`entries` is then left as it was).
bool CheckZipStructure(std::string_view bytes, std::vector<ZipEntryLayout>& entries, std::string& error);

}  // namespace fw
