/*
 * Unpacks a downloaded zip in memory while comparing it with what was expected, and puts bytes on
 * disk by way of a temporary file. ExtractVerifiedFile touches no files; ReplaceFileSafely checks
 * the name but not the bytes, so for a download it has to come second. Both return false with a
 * reason in `error` and leave `error` untouched on success, so a caller that starts with an empty
 * string can use it as the failure flag.
 */
#include "framework/resource/update_download_check.h"

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "framework/resource/pack_hash.h"
#include "framework/resource/update_file_name.h"

namespace fw {
namespace {

struct ArchiveCloser {
  // Closes the archive without writing anything back, which is enough for one that is only read.
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

bool ExtractVerifiedFile(const std::string& zipBytes, const ExpectedFile& expected, std::string& content,
                         std::string& error) {
  // The sign is tested first because a negative length cast to size_t would turn into a huge
  // number.
  if (expected.zipLength < 0 || zipBytes.size() != static_cast<size_t>(expected.zipLength)) {
    error = "'" + expected.name + "' arrived with " + std::to_string(zipBytes.size()) + " bytes, the list gives " +
            std::to_string(expected.zipLength);
    return false;
  }
  if (PackHashCode(zipBytes) != expected.zipHashCode) {
    error = "'" + expected.name + "' arrived with a hash code other than the list gives";
    return false;
  }
  zip_error_t zipError;
  zip_error_init(&zipError);
  // The 0 tells libzip not to free the buffer. It stays owned by `zipBytes`, which outlives the
  // local archive that reads from it.
  zip_source_t* source = zip_source_buffer_create(zipBytes.data(), zipBytes.size(), 0, &zipError);
  if (!source) {
    error = std::string("can not read the compressed '") + expected.name + "': " + zip_error_strerror(&zipError);
    zip_error_fini(&zipError);
    return false;
  }
  std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open_from_source(source, ZIP_RDONLY, &zipError));
  if (!archive) {
    // libzip takes over the source only when the open succeeds, so after a failure it must be
    // freed here. The message is built before zip_error_fini because it uses text held by the
    // error.
    zip_source_free(source);
    error = std::string("the compressed '") + expected.name + "' is no zip archive: " + zip_error_strerror(&zipError);
    zip_error_fini(&zipError);
    return false;
  }
  zip_error_fini(&zipError);
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_get_num_entries(archive.get(), 0) != 1 ||
      zip_stat(archive.get(), expected.name.c_str(), ZIP_FL_ENC_UTF_8, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
    error = "the compressed '" + expected.name + "' does not hold that one file";
    return false;
  }
  // Also bounds the allocation below: if the list gives 500 bytes and the entry claims five
  // billion, the call ends here.
  if (expected.length < 0 || stat.size != static_cast<uint64_t>(expected.length)) {
    error = "'" + expected.name + "' unpacks to " + std::to_string(stat.size) + " bytes, the list gives " +
            std::to_string(expected.length);
    return false;
  }
  // Declared after `archive`, so it is destroyed first and the entry is closed before its archive
  // goes away.
  std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive.get(), stat.index, 0));
  if (!entry) {
    error = "can not open '" + expected.name + "' in its compressed form: " + zip_strerror(archive.get());
    return false;
  }
  std::string bytes(static_cast<size_t>(stat.size), '\0');
  const zip_int64_t read = bytes.empty() ? 0 : zip_fread(entry.get(), bytes.data(), bytes.size());
  if (read < 0 || static_cast<uint64_t>(read) != stat.size) {
    error = "'" + expected.name + "' is damaged in its compressed form";
    return false;
  }
  if (PackHashCode(bytes) != expected.hashCode) {
    error = "'" + expected.name + "' unpacks with a hash code other than the list gives";
    return false;
  }
  // `content` is assigned only after the last check, so a failed call leaves the caller's string
  // as it was.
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
  // Lies in the same folder as the target, so the rename does not have to cross file systems.
  const fs::path temporary = fs::path(folder) / (std::string(fileName) + std::string(kDownloadSuffix));
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Brings out write errors such as a full disk while they can still be tested; the destructor
    // would swallow them.
    out.flush();
    if (!out) {
      out.close();
      fs::remove(temporary, ec);
      error = "can not write '" + temporary.string() + "'";
      return false;
    }
  }
  // The stream was closed at the end of the block above; Windows can refuse to rename a file that
  // is still open.
  fs::rename(temporary, target, ec);
  if (ec) {
    // The message is built before the remove, which overwrites `ec`.
    error = "can not move '" + temporary.string() + "' into place: " + ec.message();
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace fw
