/*
 * Two separate steps of storing a download: one turns compressed bytes into checked content in
 * memory, the other puts bytes on disk under a plain name. The received bytes are measured and
 * hashed before they are opened as an archive. Neither step keeps state, and each false return
 * comes with a filled error string, so a caller can take a non-empty one as the sign of failure.
 */
#include "framework/resource/update_download_check.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <system_error>

#include "framework/resource/pack_hash.h"
#include "framework/resource/update_file_name.h"
#include "framework/resource/zip_memory_archive.h"

namespace fw {

bool ExtractVerifiedFile(const std::string& zipBytes, const ExpectedFile& expected, std::string& content,
                         std::string& error) {
  // A negative length is refused before the cast, which would turn -1 into the largest size_t.
  if (expected.zipLength < 0 || zipBytes.size() != static_cast<size_t>(expected.zipLength)) {
    error = "'" + expected.name + "' arrived with " + std::to_string(zipBytes.size()) + " bytes, the list gives " +
            std::to_string(expected.zipLength);
    return false;
  }
  if (PackHashCode(zipBytes) != expected.zipHashCode) {
    error = "'" + expected.name + "' arrived with a hash code other than the list gives";
    return false;
  }
  std::string why;
  const std::unique_ptr<ZipMemoryArchive> archive = ZipMemoryArchive::Open(zipBytes, why);
  if (!archive) {
    error = "the compressed '" + expected.name + "' is no zip archive: " + why;
    return false;
  }
  const std::optional<uint32_t> size = archive->EntrySize(expected.name);
  if (archive->EntryNames().size() != 1 || !size) {
    error = "the compressed '" + expected.name + "' does not hold that one file";
    return false;
  }
  // This stands before Read so that the expected length bounds what is inflated: an entry of 5000
  // bytes against 310 in the list is refused unread.
  if (expected.length < 0 || *size != static_cast<uint32_t>(expected.length)) {
    error = "'" + expected.name + "' unpacks to " + std::to_string(*size) + " bytes, the list gives " +
            std::to_string(expected.length);
    return false;
  }
  std::string bytes;
  if (!archive->Read(expected.name, bytes, why)) {
    error = "'" + expected.name + "' is damaged in its compressed form: " + why;
    return false;
  }
  if (PackHashCode(bytes) != expected.hashCode) {
    error = "'" + expected.name + "' unpacks with a hash code other than the list gives";
    return false;
  }
  // The caller's string is touched only here, so it is unchanged after a failure.
  content = std::move(bytes);
  return true;
}

bool ReplaceFileSafely(const std::string& folder, std::string_view fileName, const std::string& bytes,
                       std::string& error) {
  if (!IsPlainFileName(fileName)) {
    error = "'" + std::string(fileName) + "' is not a plain file name; it is not written";
    return false;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = "can not create '" + folder + "': " + ec.message();
    return false;
  }
  const fs::path target = fs::path(folder) / std::string(fileName);
  const fs::path temporary = fs::path(folder) / (std::string(fileName) + std::string(kDownloadSuffix));
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    // The flush comes first, so an error in data still buffered, such as on a full disk, shows up
    // in this test.
    if (!out) {
      out.close();
      fs::remove(temporary, ec);
      error = "can not write '" + temporary.string() + "'";
      return false;
    }
  }
  fs::rename(temporary, target, ec);
  if (ec) {
    // The message takes its reason from ec before remove overwrites it.
    error = "can not move '" + temporary.string() + "' into place: " + ec.message();
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace fw
