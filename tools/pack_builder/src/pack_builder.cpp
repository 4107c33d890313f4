/*
 * Gathers the assets of every source folder in memory, grouped by pack, and turns each group into
 * a zip archive, a scrambled pack file and a compressed copy for updates. Each step feeds the
 * next: lengths and hashes of the finished packs go into the version list, and the length, hash
 * and optional signature of the list text go into the version file. That file is therefore written
 * last. Sorted maps and fixed entry times keep the output the same for the same input. Helpers
 * report failure by returning false with a reason in `error`, and a failed build leaves the files
 * it has already written.
 */
#include "pack_builder.h"

#include <zip.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>
#include <utility>

#include "framework/resource/pack_hash.h"
#include "framework/resource/pack_layout.h"
#include "framework/resource/pack_version_list.h"
#include "framework/resource/update_signature.h"
#include "game/core/utility_ext_resource.h"

namespace packs {
namespace {

namespace fs = std::filesystem;
using Entries = std::map<std::string, std::string>;  // entry name -> bytes, sorted for stable packs

// Fixed entry times, so that unchanged assets give byte-identical packs and hash codes.
constexpr time_t kEntryTime = 1577836800;  // 2020-01-01 00:00:00 UTC

// Replaces `out` with the raw bytes of the file; an empty file gives an empty string and counts as
// success.
bool ReadWholeFile(const fs::path& path, std::string& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "can not open '" + path.string() + "'";
    return false;
  }
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "can not read '" + path.string() + "'";
    return false;
  }
  return true;
}

// Writes to a ".tmp" file beside the target and then renames it, so a write that fails part way
// leaves the former target as it was.
bool WriteWholeFile(const fs::path& path, const std::string& bytes, std::string& error) {
  std::error_code ec;
  // The result is not checked here: if the folder can not be made, the temp file does not open and
  // the write below reports it.
  fs::create_directories(path.parent_path(), ec);
  const fs::path temp = path.string() + ".tmp";
  {
    // The enclosing block closes the stream, and so flushes its buffer, before the rename below.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      error = "can not write '" + temp.string() + "'";
      return false;
    }
  }
  fs::rename(temp, path, ec);
  if (ec) {
    error = "can not move '" + temp.string() + "' to '" + path.string() + "': " + ec.message();
    return false;
  }
  return true;
}

// Takes the path relative to its root, so a dot folder above the root does not matter, while
// ".git/config" inside it is left out because every part is tested.
bool IsPackedFile(const fs::path& relative) {
  for (const fs::path& part : relative) {
    if (part.string().starts_with(".")) return false;  // editor and VCS droppings
  }
  // The comparison is case-sensitive: "notes.md" stays out, "NOTES.MD" goes in.
  return relative.extension() != ".md";  // notes for the people who make the data
}

// Fills `packs` as pack name -> entry name -> bytes. Roots without assets leave it empty and still
// count as success.
bool CollectAssets(const std::vector<std::string>& roots, std::map<std::string, Entries>& packs, std::string& error) {
  std::set<std::string> seen;
  for (const std::string& root : roots) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) continue;  // the generated folder may not exist yet
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      const fs::path relative = fs::relative(it->path(), root, ec);
      if (ec || !IsPackedFile(relative)) continue;
      const std::string entry = fw::PackEntryName(relative.generic_string());
      // Duplicates are judged by entry name, across all packs and roots. If the first and second
      // root both give "ui/a.png", the second insert fails and that file is not even read.
      if (!seen.insert(entry).second) continue;
      std::string bytes;
      if (!ReadWholeFile(it->path(), bytes, error)) return false;
      packs[std::string(fw::PackNameFor(entry))][entry] = std::move(bytes);
    }
    if (ec) {
      error = "can not list '" + root + "': " + ec.message();
      return false;
    }
  }
  return true;
}

// Writes a deflated zip archive of `entries` to `path` and answers its bytes. An archive shorter than
// `minLength` gets an archive comment that pads it, so that every pack has all its scrambled bytes.
bool MakeZip(const fs::path& path, const Entries& entries, size_t minLength, std::string& bytes, std::string& error) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  int zipErrorCode = 0;
  // ZIP_TRUNCATE drops what an existing file holds, so entries of an earlier run can not survive
  // in the archive.
  zip_t* archive = zip_open(path.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &zipErrorCode);
  if (!archive) {
    zip_error_t zipError;
    zip_error_init_with_code(&zipError, zipErrorCode);
    error = "can not create '" + path.string() + "': " + zip_error_strerror(&zipError);
    zip_error_fini(&zipError);
    return false;
  }
  for (const auto& [name, data] : entries) {
    // The last argument 0 leaves the bytes owned by `entries`. libzip reads them only in
    // zip_close, so `entries` must stay unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
    const zip_int64_t index = source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      // zip_file_add takes over the source only when it succeeds; after a failure it must be freed
      // here. The error text is fetched before zip_discard, which frees the archive.
      if (source) zip_source_free(source);
      error = "can not add '" + name + "' to '" + path.string() + "': " + zip_strerror(archive);
      zip_discard(archive);
      return false;
    }
    const auto i = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive, i, ZIP_CM_DEFLATE, 9) != 0 ||
        zip_file_set_mtime(archive, i, kEntryTime, 0) != 0) {
      error = "can not set up '" + name + "' in '" + path.string() + "': " + zip_strerror(archive);
      zip_discard(archive);
      return false;
    }
  }
  // Compression and writing happen here. A failed zip_close leaves the archive open, hence the
  // discard.
  if (zip_close(archive) != 0) {
    error = "can not write '" + path.string() + "': " + zip_strerror(archive);
    zip_discard(archive);
    return false;
  }
  if (!ReadWholeFile(path, bytes, error)) return false;
  if (bytes.size() >= minLength) return true;

  archive = zip_open(path.string().c_str(), 0, &zipErrorCode);
  // The comment sits at the end of a zip and adds one byte per character: 150 bytes with a
  // `minLength` of 220 get 70 spaces. Zip limits a comment to 65535 bytes, so `minLength` must not
  // call for more.
  const std::string padding(minLength - bytes.size(), ' ');
  if (!archive || zip_set_archive_comment(archive, padding.data(), static_cast<zip_uint16_t>(padding.size())) != 0 ||
      zip_close(archive) != 0) {
    error = "can not pad '" + path.string() + "'";
    if (archive) zip_discard(archive);
    return false;
  }
  // Read again, because `bytes` still holds the archive without its padding.
  return ReadWholeFile(path, bytes, error);
}

// Writes the compressed form of `name` into the update folder and fills its length and hash code.
bool WriteCompressed(const fs::path& updateDir, const std::string& name, const std::string& bytes, int32_t& zipLength,
                     int32_t& zipHashCode, std::string& error) {
  std::string zipped;
  // No padding is needed (`minLength` 0), since this outer archive is not scrambled.
  if (!MakeZip(updateDir / (name + ".zip"), Entries{{name, bytes}}, 0, zipped, error)) return false;
  zipLength = static_cast<int32_t>(zipped.size());
  zipHashCode = fw::PackHashCode(zipped);
  return true;
}

// Deletes packs, and their compressed forms, whose names are not in `packs`. This is best effort:
// a missing folder or a failed removal does not fail the build.
void RemoveStalePacks(const fs::path& outputDir, const std::map<std::string, Entries>& packs) {
  std::error_code ec;
  for (const fs::path& dir : {outputDir, outputDir / kUpdateFolderName}) {
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
      std::string file = it->path().filename().string();
      // Lets one test serve both folders: with the extension ".pack", "Ui.pack.zip" and "Ui.pack"
      // both become "Ui". "version_list.json.zip" becomes "version_list.json", lacks the extension
      // and is kept.
      if (file.ends_with(".zip")) file.resize(file.size() - 4);
      if (!file.ends_with(fw::kPackExtension)) continue;
      const std::string name = file.substr(0, file.size() - fw::kPackExtension.size());
      if (!packs.contains(name)) fs::remove(it->path(), ec);
    }
  }
}

// The creation time of `list`: the one of the list already in `outputDir` when that has the same
// version and packs (so a rebuild changes nothing), else the asked one or now.
int64_t CreationTime(const fs::path& outputDir, const fw::PackVersionList& list, int64_t asked) {
  std::string text;
  std::string error;
  fw::PackVersionList previous;
  // A list that is absent, unreadable or does not parse just means a new time; the local `error`
  // is dropped. When everything matches, the old time wins even over `asked`.
  if (fs::is_regular_file(outputDir / std::string(fw::kVersionListFileName)) &&
      ReadWholeFile(outputDir / std::string(fw::kVersionListFileName), text, error) &&
      fw::PackVersionList::Parse(text, previous, error) &&
      previous.internalResourceVersion == list.internalResourceVersion && previous.packs == list.packs &&
      previous.createdAt != 0) {
    return previous.createdAt;
  }
  return asked > 0 ? asked : static_cast<int64_t>(std::time(nullptr));
}

}  // namespace

bool BuildPacks(const BuildOptions& options, std::string& error) {
  // Only an empty key is refused here; the length of 13 is checked by main.
  if (options.key.empty()) {
    error = "the scrambling key is empty";
    return false;
  }
  std::map<std::string, Entries> packs;
  if (!CollectAssets(options.sourceRoots, packs, error)) return false;

  const fs::path outputDir(options.outputDir);
  const fs::path updateDir = outputDir / kUpdateFolderName;
  fw::PackVersionList list;
  list.internalResourceVersion = options.internalResourceVersion;
  // The map yields packs by name, so the list has a stable order and can be compared with the
  // previous one.
  for (const auto& [name, entries] : packs) {
    const std::string fileName = fw::PackFileName(name);
    std::string plain;
    if (!MakeZip(outputDir / (fileName + ".plain"), entries, game::UtilityExt::Resource::kScrambledLength, plain,
                 error)) {
      return false;
    }
    std::error_code ec;
    fs::remove(outputDir / (fileName + ".plain"), ec);
    // Descramble is applied to plain bytes to scramble them, which relies on the routine being its
    // own inverse.
    const std::string scrambled = game::UtilityExt::Resource::Descramble(plain, options.key);
    if (!WriteWholeFile(outputDir / fileName, scrambled, error)) return false;

    fw::PackVersionInfo info;
    info.name = name;
    // Length and hashes describe the scrambled bytes, exactly as they lie in the pack file.
    info.length = static_cast<int32_t>(scrambled.size());
    info.hashCode = fw::PackHashCode(scrambled);
    info.sha256 = fw::Sha256Hex(scrambled);
    if (!WriteCompressed(updateDir, fileName, scrambled, info.zipLength, info.zipHashCode, error)) return false;
    list.packs.push_back(std::move(info));
  }
  RemoveStalePacks(outputDir, packs);
  // Needs the complete pack list, and must run before the new list overwrites the old one it
  // reads.
  list.createdAt = CreationTime(outputDir, list, options.createdAt);

  // This one text is written, hashed, signed and compressed; `list` must not change after this
  // point, or those values would no longer agree.
  const std::string listText = list.ToJson();
  const std::string listName(fw::kVersionListFileName);
  if (!WriteWholeFile(outputDir / listName, listText, error)) return false;
  nlohmann::json version = {{"InternalResourceVersion", list.internalResourceVersion},
                            {"VersionListLength", static_cast<int32_t>(listText.size())},
                            {"VersionListHashCode", fw::PackHashCode(listText)},
                            {"VersionListZipLength", 0},
                            {"VersionListZipHashCode", 0}};
  // Without a key file the signature field is absent, not empty.
  if (!options.signingKeyFile.empty()) {
    std::string seed;
    std::string signature;
    if (!fw::ReadSigningKeyFile(options.signingKeyFile, seed, error) ||
        !fw::SignVersionList(listText, seed, signature, error)) {
      return false;
    }
    version["VersionListSignature"] = signature;
  }
  int32_t zipLength = 0;
  int32_t zipHashCode = 0;
  if (!WriteCompressed(updateDir, listName, listText, zipLength, zipHashCode, error)) return false;
  version["VersionListZipLength"] = zipLength;
  version["VersionListZipHashCode"] = zipHashCode;
  // Written only after all it describes is in place, so an earlier failure leaves the previous
  // version file untouched.
  return WriteWholeFile(outputDir / kVersionFileName, version.dump(2) + "\n", error);
}

}  // namespace packs
