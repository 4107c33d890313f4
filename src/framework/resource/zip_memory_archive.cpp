#include "framework/resource/zip_memory_archive.h"

#include "framework/resource/inflate.h"
#include "framework/resource/pack_hash.h"

namespace fw {
namespace {

// An entry is read whole into memory, so what its header declares is checked before anything is
// allocated for it: deflate can not expand data by much more than 1032 to 1, and no asset of the
// game comes near the overall cap. (A stored entry is exactly as long as its data: CheckZipStructure.)
constexpr uint64_t kMaxEntryBytes = uint64_t{256} << 20;
constexpr uint64_t kMaxDeflateRatio = 1032;
constexpr uint64_t kDeflateSlackBytes = 64;

// Empty when the declared size is plausible.
std::string ImplausibleSize(const ZipEntryLayout& entry) {
  if (entry.size > kMaxEntryBytes) {
    return "it declares " + std::to_string(entry.size) + " bytes, more than the " + std::to_string(kMaxEntryBytes) +
           " an entry may have";
  }
  if (entry.method == kZipMethodDeflate &&
      entry.size > uint64_t{entry.compressedSize} * kMaxDeflateRatio + kDeflateSlackBytes) {
    return "it declares " + std::to_string(entry.size) + " bytes, more than " + std::to_string(entry.compressedSize) +
           " compressed bytes can hold";
  }
  return {};
}

}  // namespace

std::unique_ptr<ZipMemoryArchive> ZipMemoryArchive::Open(std::string bytes, std::string& error) {
  std::unique_ptr<ZipMemoryArchive> result(new ZipMemoryArchive());
  std::string why;
  if (!CheckZipStructure(bytes, result->entries_, why)) {
    error = "not a zip archive: " + why;
    return nullptr;
  }
  result->bytes_ = std::move(bytes);
  for (size_t i = 0; i < result->entries_.size(); ++i) result->byName_.emplace(result->entries_[i].name, i);
  return result;
}

const ZipEntryLayout* ZipMemoryArchive::Find(std::string_view entryName) const {
  const auto it = byName_.find(entryName);
  return it == byName_.end() ? nullptr : &entries_[it->second];
}

bool ZipMemoryArchive::Contains(std::string_view entryName) const { return Find(entryName) != nullptr; }

std::vector<std::string> ZipMemoryArchive::EntryNames() const {
  std::vector<std::string> names;
  for (const ZipEntryLayout& entry : entries_) names.push_back(entry.name);
  return names;
}

std::optional<uint32_t> ZipMemoryArchive::EntrySize(std::string_view entryName) const {
  const ZipEntryLayout* entry = Find(entryName);
  return entry ? std::optional<uint32_t>(entry->size) : std::nullopt;
}

bool ZipMemoryArchive::Read(std::string_view entryName, std::string& out, std::string& error) const {
  const std::string name(entryName);
  const ZipEntryLayout* entry = Find(entryName);
  if (!entry) {
    error = "no entry '" + name + "'";
    return false;
  }
  if (const std::string why = ImplausibleSize(*entry); !why.empty()) {
    error = "entry '" + name + "' is refused: " + why;
    return false;
  }
  const std::string_view stored = std::string_view(bytes_).substr(entry->dataOffset, entry->compressedSize);
  std::string data;
  std::string why;
  if (entry->method == kZipMethodStore) {
    data.assign(stored);
  } else if (!Inflate(stored, entry->size, data, why)) {
    error = "entry '" + name + "' is damaged: " + why;
    return false;
  }
  if (PackCrc32(data) != entry->crc) {
    error = "entry '" + name + "' is damaged: its CRC does not match";
    return false;
  }
  out = std::move(data);
  return true;
}

}  // namespace fw
