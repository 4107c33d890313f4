// A resource pack as it lies on disk: scrambled zip bytes. It is unscrambled with the build's key,
// opened from memory and every entry read, as the package-mode reader does. libzip lists the entry
// names here only because the archive class has no listing of its own; the reads go through it.
#include <zip.h>

#include <string>
#include <vector>

#include "framework/resource/zip_memory_archive.h"
#include "fuzz_support.h"
#include "game/core/utility_ext_resource.h"

namespace {

std::vector<std::string> EntryNames(const std::string& bytes) {
  std::vector<std::string> names;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  if (!archive) {
    if (source) zip_source_free(source);
    zip_error_fini(&error);
    return names;
  }
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count && i < 64; ++i) {
    if (const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0)) names.emplace_back(name);
  }
  zip_discard(archive);
  zip_error_fini(&error);
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::QuietLogs(), true);
  (void)ready;
  if (size < game::UtilityExt::Resource::kScrambledLength) return 0;  // the reader refuses these first
  const std::string bytes = game::UtilityExt::Resource::Descramble(fuzz::AsText(data, size));
  std::string error;
  auto archive = fw::ZipMemoryArchive::Open(bytes, error);
  if (!archive) return 0;
  for (const std::string& name : EntryNames(bytes)) {
    std::string content;
    if (archive->Contains(name)) archive->Read(name, content, error);
  }
  return 0;
}
