// A zip archive as a list of entries, for the pack target's mutator: read from bytes that pass
// fw::CheckZipStructure, changed as a whole entry at a time, and written back with every header
// consistent (local headers, central directory, end record, CRCs and sizes), so that most mutations
// get past the structure check into the reads behind it. Writing also notes where each header
// field is, so that a mutation can then break exactly one of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

struct ZipModelEntry {
  std::string name;
  std::string content;  // uncompressed
  bool deflate = false;
  // How zlib deflates it: the level (0 gives stored blocks) and the strategy (Z_FIXED gives fixed
  // codes, Z_HUFFMAN_ONLY no back references), so that every kind of block is made.
  int level = 6;
  int strategy = 0;
  std::string extra;  // the extra field, in both headers
};

struct ZipField {
  size_t offset;
  size_t width;  // 2 or 4 bytes, or the length of an entry's compressed data
  bool data = false;
};

// False when `bytes` does not pass the structure check or an entry does not inflate.
bool ReadZipModel(std::string_view bytes, std::vector<ZipModelEntry>& entries);
// The archive of `entries` with `comment` after its end record; `fields` gets every header field it
// wrote and the compressed data of each entry.
std::string WriteZipModel(const std::vector<ZipModelEntry>& entries, const std::string& comment,
                          std::vector<ZipField>& fields);

}  // namespace fuzz
