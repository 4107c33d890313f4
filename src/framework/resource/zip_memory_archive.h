// A zip archive opened from bytes in memory (a pack after it was descrambled). The archive keeps
// its own copy of the bytes, because libzip reads them lazily for as long as the archive is open.
#pragma once

#include <memory>
#include <string>
#include <string_view>

struct zip;  // libzip's archive; its header stays out of the framework's headers

namespace fw {

class ZipMemoryArchive {
 public:
  ~ZipMemoryArchive();
  ZipMemoryArchive(const ZipMemoryArchive&) = delete;
  ZipMemoryArchive& operator=(const ZipMemoryArchive&) = delete;

  // Null, with the reason in `error`, when the bytes are no zip archive.
  static std::unique_ptr<ZipMemoryArchive> Open(std::string bytes, std::string& error);

  bool Contains(std::string_view entryName) const;
  // The whole uncompressed entry; false with the reason in `error` for a missing or damaged entry.
  bool Read(std::string_view entryName, std::string& out, std::string& error) const;

 private:
  ZipMemoryArchive() = default;

  std::string bytes_;
  ::zip* archive_ = nullptr;
};

}  // namespace fw
