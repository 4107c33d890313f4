/*
 * Works through an archive from its back to its front. The end record is found first, then the
 * directory it points to is walked header by header, and each header is matched against the local
 * header it names. The helpers return an empty string for a sound entry and the reason otherwise,
 * so the first reason ends the check. Offsets are compared by subtracting from a bound already
 * known to be larger, and each step relies on the bounds the one before it proved. The entries
 * reach the caller after the last check has passed.
 */
#include "framework/resource/zip_structure.h"

#include <algorithm>
#include <set>

namespace fw {
namespace {

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr size_t kEndBytes = 22;
constexpr size_t kCentralBytes = 46;
constexpr size_t kLocalBytes = 30;
// The comment length is a 16-bit field, so the end record can start at most 65535 + 22 bytes
// before the end.
constexpr size_t kMaxCommentBytes = 0xFFFF;
constexpr uint16_t kFlagEncrypted = 1 << 0;
constexpr uint16_t kFlagDataDescriptor = 1 << 3;
constexpr uint16_t kFlagStrongEncryption = 1 << 6;

// Little-endian: the bytes 50 4b give 0x4b50. Does no bounds check, so the caller must have proved
// that both bytes exist. The uint8_t casts keep bytes from 0x80 up from being sign-extended where
// char is signed.
uint16_t U16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
uint32_t U32(std::string_view b, size_t at) { return U16(b, at) | static_cast<uint32_t>(U16(b, at + 2)) << 16; }

// The end record: the last signature whose comment runs exactly to the end of the bytes.
bool FindEnd(std::string_view bytes, size_t& at) {
  if (bytes.size() < kEndBytes) return false;
  // For 70000 bytes the search stops at 70000 - 22 - 65535 = 4443; a file of 100 bytes is searched
  // down to 0.
  const size_t lowest = bytes.size() - kEndBytes > kMaxCommentBytes ? bytes.size() - kEndBytes - kMaxCommentBytes : 0;
  // The test compares before it decrements, so the body runs from size - 22 down to `lowest`
  // itself, and the unsigned index is never used after wrapping, even when `lowest` is 0.
  for (size_t i = bytes.size() - kEndBytes + 1; i-- > lowest;) {
    if (U32(bytes, i) == kEndSignature && i + kEndBytes + U16(bytes, i + 20) == bytes.size()) {
      at = i;
      return true;
    }
  }
  return false;
}

// Empty when the name is acceptable.
std::string CheckName(std::string_view name) {
  if (name.empty()) return "an entry has no name";
  if (name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos) {
    return "the entry name '" + std::string(name.substr(0, name.find('\0'))) + "' holds a NUL or a backslash";
  }
  if (name.front() == '/') return "the entry name '" + std::string(name) + "' is absolute";
  size_t start = 0;
  // With "<=" the empty part after a final '/' is visited too: "a/b/" gives "a", "b" and "" at the
  // end, which passes, while in "a//b" the empty part ends at 2, not at 4, and is refused.
  while (start <= name.size()) {
    const size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, end - start);
    // A trailing '/' marks a folder entry; an empty part anywhere else is a doubled '/'.
    if ((part.empty() && end != name.size()) || part == "." || part == "..") {
      return "the entry name '" + std::string(name) + "' is no plain relative path";
    }
    start = end + 1;
  }
  return {};
}

// Fills `entry` from the central header at `at` (whose fixed part lies within the directory) and
// says where the header ends in `next`; empty when the header is sound on its own.
std::string ReadCentral(std::string_view bytes, size_t at, size_t directoryEnd, ZipEntryLayout& entry, size_t& next) {
  if (U32(bytes, at) != kCentralSignature) return "a central directory header has no signature";
  const uint16_t flags = U16(bytes, at + 8);
  entry.method = U16(bytes, at + 10);
  entry.crc = U32(bytes, at + 16);
  entry.compressedSize = U32(bytes, at + 20);
  entry.size = U32(bytes, at + 24);
  const size_t nameLength = U16(bytes, at + 28);
  const size_t variable = nameLength + U16(bytes, at + 30) + U16(bytes, at + 32);
  entry.localHeaderOffset = U32(bytes, at + 42);
  if (U16(bytes, at + 34) != 0) return "an entry lies on another disk";
  // The caller guarantees 46 bytes from `at`, so the subtraction can not wrap. The name may be
  // copied only after this test.
  if (directoryEnd - at - kCentralBytes < variable) return "a central directory header runs past the directory";
  entry.name.assign(bytes.substr(at + kCentralBytes, nameLength));
  next = at + kCentralBytes + variable;
  // CheckName has not run yet, so the name may still hold a NUL; the message stops there.
  const std::string label = "the entry '" + entry.name.substr(0, entry.name.find('\0')) + "'";
  if (flags & (kFlagEncrypted | kFlagStrongEncryption)) return label + " is encrypted";
  if (flags & kFlagDataDescriptor) return label + " gives its sizes after its data";
  if (entry.method != kZipMethodStore && entry.method != kZipMethodDeflate) {
    return label + " is compressed with method " + std::to_string(entry.method);
  }
  // All ones in a 32-bit field is ZIP64's mark that the real value is kept elsewhere.
  if (entry.compressedSize == 0xFFFFFFFF || entry.size == 0xFFFFFFFF || entry.localHeaderOffset == 0xFFFFFFFF) {
    return label + " needs ZIP64";
  }
  // ZipMemoryArchive::Read copies a stored entry without looking at its declared size, so it
  // counts on the two being equal.
  if (entry.method == kZipMethodStore && entry.compressedSize != entry.size) {
    return label + " is stored but declares " + std::to_string(entry.size) + " bytes for " +
           std::to_string(entry.compressedSize);
  }
  return CheckName(entry.name);
}

// Checks the local header of `entry` against its central header and sets where its data starts.
std::string CheckLocal(std::string_view bytes, size_t directoryOffset, ZipEntryLayout& entry, uint16_t centralFlags) {
  const std::string label = "the entry '" + entry.name + "'";
  const size_t at = entry.localHeaderOffset;
  if (at > directoryOffset || directoryOffset - at < kLocalBytes) return label + " has no room for its local header";
  if (U32(bytes, at) != kLocalSignature) return label + " has no local header where the directory says";
  // ReadCentral has already refused the encryption and data descriptor flags, so equal flags rule
  // them out here as well.
  if (U16(bytes, at + 6) != centralFlags || U16(bytes, at + 8) != entry.method) {
    return label + " has other flags or another method in its local header";
  }
  if (U32(bytes, at + 14) != entry.crc || U32(bytes, at + 18) != entry.compressedSize ||
      U32(bytes, at + 22) != entry.size) {
    return label + " has another CRC or other sizes in its local header";
  }
  const size_t nameLength = U16(bytes, at + 26);
  // The extra field may differ in length from the central one, so the data's start can be worked
  // out only from the local header.
  const size_t variable = nameLength + U16(bytes, at + 28);
  if (directoryOffset - at - kLocalBytes < variable) return label + " has a local header that runs into the directory";
  if (bytes.substr(at + kLocalBytes, nameLength) != entry.name) return label + " has another name in its local header";
  const size_t data = at + kLocalBytes + variable;
  if (directoryOffset - data < entry.compressedSize) return label + " has data that runs into the directory";
  // The cast loses nothing: `data` is at most directoryOffset, which was read from a 32-bit field.
  entry.dataOffset = static_cast<uint32_t>(data);
  return {};
}

}  // namespace

bool CheckZipStructure(std::string_view bytes, std::vector<ZipEntryLayout>& entries, std::string& error) {
  size_t end = 0;
  if (!FindEnd(bytes, end)) {
    error = "no end of central directory record";
    return false;
  }
  const uint16_t disk = U16(bytes, end + 4);
  const uint16_t directoryDisk = U16(bytes, end + 6);
  const size_t onDisk = U16(bytes, end + 8);
  const size_t count = U16(bytes, end + 10);
  const size_t directorySize = U32(bytes, end + 12);
  const size_t directoryOffset = U32(bytes, end + 16);
  if (disk != 0 || directoryDisk != 0 || onDisk != count) {
    error = "the archive spans several disks";
    return false;
  }
  if (count == 0xFFFF || directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF) {
    error = "the archive needs ZIP64";
    return false;
  }
  // Nothing may hide between the directory and the end record.
  if (directoryOffset > end || end - directoryOffset != directorySize) {
    error = "the central directory does not end where the end record starts";
    return false;
  }
  std::vector<ZipEntryLayout> found;
  std::set<std::string, std::less<>> names;
  size_t at = directoryOffset;
  for (size_t i = 0; i < count; ++i) {
    ZipEntryLayout entry;
    size_t next = 0;
    // ReadCentral reads the fixed 46 bytes unchecked, so their presence is tested first.
    std::string why = end - at < kCentralBytes ? "the central directory holds fewer entries than the end record says"
                                               : ReadCentral(bytes, at, end, entry, next);
    if (why.empty()) why = CheckLocal(bytes, directoryOffset, entry, U16(bytes, at + 8));
    if (why.empty() && !names.insert(entry.name).second) why = "the entry '" + entry.name + "' is there twice";
    if (!why.empty()) {
      error = why;
      return false;
    }
    found.push_back(std::move(entry));
    at = next;
  }
  if (at != end) {
    error = "the central directory holds more than the end record's entries";
    return false;
  }
  // Each entry's header and data own their bytes: no two entries share any.
  std::vector<const ZipEntryLayout*> byOffset;
  // These pointers lead into `found`, which must not grow or be moved from while they are in use.
  for (const ZipEntryLayout& entry : found) byOffset.push_back(&entry);
  std::sort(byOffset.begin(), byOffset.end(),
            [](const auto* a, const auto* b) { return a->localHeaderOffset < b->localHeaderOffset; });
  for (size_t i = 1; i < byOffset.size(); ++i) {
    const ZipEntryLayout& before = *byOffset[i - 1];
    // Sorted by offset, comparing neighbours is enough. Data at 35 with 10 bytes ends at 45: a
    // next header at 45 passes, one at 44 overlaps. The sum is widened since two 32-bit values
    // could wrap.
    if (static_cast<uint64_t>(before.dataOffset) + before.compressedSize > byOffset[i]->localHeaderOffset) {
      error = "the entries '" + before.name + "' and '" + byOffset[i]->name + "' overlap";
      return false;
    }
  }
  entries = std::move(found);
  return true;
}

}  // namespace fw
