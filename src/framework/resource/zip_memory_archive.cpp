#include "framework/resource/zip_memory_archive.h"

#include <zip.h>

#include "framework/resource/pack_hash.h"

namespace fw {
namespace {

// An entry is read whole into memory, so what its header declares is checked before anything is
// allocated for it: a stored entry is exactly as long as its data, deflate can not expand data by
// much more than 1032 to 1, and no asset of the game comes near the overall cap.
constexpr zip_uint64_t kMaxEntryBytes = zip_uint64_t{256} << 20;
constexpr zip_uint64_t kMaxDeflateRatio = 1032;
constexpr zip_uint64_t kDeflateSlackBytes = 64;

// Empty when the declared sizes are plausible for an archive of `archiveBytes` bytes.
std::string ImplausibleSize(const zip_stat_t& stat, size_t archiveBytes) {
  if (!(stat.valid & ZIP_STAT_COMP_SIZE) || !(stat.valid & ZIP_STAT_COMP_METHOD)) {
    return "its compressed size or method is not given";
  }
  if (stat.comp_size > archiveBytes) {
    return "it declares " + std::to_string(stat.comp_size) + " compressed bytes in an archive of " +
           std::to_string(archiveBytes);
  }
  if (stat.size > kMaxEntryBytes) {
    return "it declares " + std::to_string(stat.size) + " bytes, more than the " + std::to_string(kMaxEntryBytes) +
           " an entry may have";
  }
  if (stat.comp_method == ZIP_CM_STORE && stat.size != stat.comp_size) {
    return "it is stored uncompressed but declares " + std::to_string(stat.size) + " bytes for " +
           std::to_string(stat.comp_size) + " of data";
  }
  if (stat.comp_method == ZIP_CM_DEFLATE && stat.size > stat.comp_size * kMaxDeflateRatio + kDeflateSlackBytes) {
    return "it declares " + std::to_string(stat.size) + " bytes, more than " + std::to_string(stat.comp_size) +
           " compressed bytes can hold";
  }
  return {};
}

}  // namespace

ZipMemoryArchive::~ZipMemoryArchive() {
  if (archive_) zip_discard(archive_);
}

std::unique_ptr<ZipMemoryArchive> ZipMemoryArchive::Open(std::string bytes, std::string& error) {
  std::unique_ptr<ZipMemoryArchive> result(new ZipMemoryArchive());
  result->bytes_ = std::move(bytes);
  zip_error_t zipError;
  zip_error_init(&zipError);
  zip_source_t* source = zip_source_buffer_create(result->bytes_.data(), result->bytes_.size(), 0, &zipError);
  if (!source) {
    error = std::string("can not read the bytes as a zip source: ") + zip_error_strerror(&zipError);
    zip_error_fini(&zipError);
    return nullptr;
  }
  result->archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError);
  if (!result->archive_) {
    error = std::string("not a zip archive: ") + zip_error_strerror(&zipError);
    zip_source_free(source);
    zip_error_fini(&zipError);
    return nullptr;
  }
  zip_error_fini(&zipError);
  return result;
}

bool ZipMemoryArchive::Contains(std::string_view entryName) const {
  return zip_name_locate(archive_, std::string(entryName).c_str(), 0) >= 0;
}

bool ZipMemoryArchive::Read(std::string_view entryName, std::string& out, std::string& error) const {
  const std::string name(entryName);
  const zip_int64_t index = zip_name_locate(archive_, name.c_str(), 0);
  if (index < 0) {
    error = "no entry '" + name + "'";
    return false;
  }
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
    error = "entry '" + name + "' has no size: " + zip_strerror(archive_);
    return false;
  }
  if (const std::string why = ImplausibleSize(stat, bytes_.size()); !why.empty()) {
    error = "entry '" + name + "' is refused: " + why;
    return false;
  }
  zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
  if (!file) {
    error = "can not open entry '" + name + "': " + zip_strerror(archive_);
    return false;
  }
  std::string data(static_cast<size_t>(stat.size), '\0');
  zip_uint64_t done = 0;
  while (done < stat.size) {
    const zip_int64_t n = zip_fread(file, data.data() + done, stat.size - done);
    if (n <= 0) {
      error = "entry '" + name + "' is damaged: " + zip_file_strerror(file);
      zip_fclose(file);
      return false;
    }
    done += static_cast<zip_uint64_t>(n);
  }
  zip_fclose(file);
  // Checked here rather than trusting libzip's own check, which only runs on a read past the end.
  if ((stat.valid & ZIP_STAT_CRC) && PackCrc32(data) != stat.crc) {
    error = "entry '" + name + "' is damaged: its CRC does not match";
    return false;
  }
  out = std::move(data);
  return true;
}

}  // namespace fw
