// The packs this build made from assets/ and the synthesised sounds, read back in package mode.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "build_settings.h"
#include "framework/resource/pack_hash.h"
#include "framework/resource/pack_layout.h"
#include "framework/resource/pack_version_list.h"
#include "framework/resource/update_signature.h"
#include "support/pack_reader.h"
#include "update_public_key.h"

namespace {

namespace fs = std::filesystem;
using testing_support::PackageReader;
using testing_support::ReadFile;

const fs::path kPacks = ORE_PACKS_DIR;

// Every file the build packs, by its relative name, with the folder it comes from.
std::map<std::string, fs::path> ShippedAssets() {
  // The keys are paths relative to their root with forward slashes on every platform, such as
  // "DataTable/UITable.txt", the form in which the reader is asked for them.
  std::map<std::string, fs::path> assets;
  // The source assets come first and emplace keeps the entry already there, so a file found under
  // both roots is compared with the one in assets/.
  for (const fs::path& root :
       {fs::path(build_settings::kSourceDir) / "assets", fs::path(build_settings::kGeneratedAssetsDir)}) {
    // A missing root is passed over without an error, so the result can be empty; the caller
    // checks for names it must contain.
    if (!fs::is_directory(root)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      // Markdown files are left out, so the packs need not hold them.
      if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
      assets.emplace(fs::relative(entry.path(), root).generic_string(), entry.path());
    }
  }
  return assets;
}

TEST(BuiltPacks, EveryShippedAssetReadsBackIdentical) {
  const auto assets = ShippedAssets();
  // The start-up data must be among them, or the comparison below proves nothing.
  for (const char* needed : {"DataTable/UITable.txt", "Config/GameConfig.txt", "Language/English.json",
                             "Language/ChineseSimplified.json", "Scene/Game.scene", "Audio/ui_click.wav"}) {
    // EXPECT rather than ASSERT, so one run names all the missing files.
    EXPECT_TRUE(assets.contains(needed)) << needed;
  }
  PackageReader reader(kPacks.string());
  for (const auto& [relative, source] : assets) {
    const auto read = reader.Read(relative);
    // When a read fails, its data is printed as the reason.
    ASSERT_TRUE(read.ok) << relative << ": " << read.data;
    // Compared inside EXPECT_TRUE so that a mismatch does not print two whole files, which may be
    // binary.
    EXPECT_TRUE(read.data == ReadFile(source)) << relative << " differs from " << source;
  }
}

TEST(BuiltPacks, PacksAreScrambled) {
  // A zip archive starts with the local header signature; a scrambled pack must not.
  for (const std::string_view name : fw::kPackNames) {
    const fs::path path = kPacks / fw::PackFileName(name);
    // A pack name this build made no file for is skipped; the version list test checks which packs
    // exist.
    if (!fs::exists(path)) continue;
    const std::string stored = ReadFile(path);
    // 220 bytes is the length of the stretch that descrambling changes, so a pack must be at least
    // that long.
    ASSERT_GE(stored.size(), 220u) << path;
    EXPECT_NE(stored.substr(0, 4), std::string("PK\x03\x04", 4)) << path;
  }
}

// The compressed form is a one-entry zip archive holding exactly `expected`.
void ExpectCompressedFormHolds(const fs::path& zipPath, const std::string& entry, const std::string& expected) {
  // The ASSERTs in here leave only this helper; the calling test goes on to its next check.
  int code = 0;
  zip_t* archive = zip_open(zipPath.string().c_str(), ZIP_RDONLY, &code);
  ASSERT_NE(archive, nullptr) << zipPath;
  EXPECT_EQ(zip_get_num_entries(archive, 0), 1) << zipPath;
  zip_stat_t stat;
  // The entry is found by name, and its uncompressed size sets the buffer and the count that the
  // read must return.
  ASSERT_EQ(zip_stat(archive, entry.c_str(), 0, &stat), 0) << zipPath << " lacks " << entry;
  std::string data(stat.size, '\0');
  zip_file_t* file = zip_fopen(archive, entry.c_str(), 0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(zip_fread(file, data.data(), stat.size), static_cast<zip_int64_t>(stat.size));
  zip_fclose(file);
  // Closes the archive without writing anything back; the entry's handle is closed before it.
  zip_discard(archive);
  EXPECT_TRUE(data == expected) << zipPath;
}

TEST(BuiltPacks, VersionListDescribesEveryPack) {
  const std::string listText = ReadFile(kPacks / fw::kVersionListFileName);
  fw::PackVersionList list;
  std::string error;
  ASSERT_TRUE(fw::PackVersionList::Parse(listText, list, error)) << error;
  EXPECT_GE(list.internalResourceVersion, 0);

  std::set<std::string> packFiles;
  // The packs on disk are gathered apart from the listed ones, so the comparison at the end
  // catches both a file missing from the list and a listed pack with no file.
  for (const auto& entry : fs::directory_iterator(kPacks)) {
    if (entry.path().extension() == fw::kPackExtension) packFiles.insert(entry.path().filename().string());
  }
  std::set<std::string> listed;
  for (const fw::PackVersionInfo& pack : list.packs) {
    const std::string fileName = fw::PackFileName(pack.name);
    listed.insert(fileName);
    const std::string stored = ReadFile(kPacks / fileName);
    // The length and hash are those of the file as stored, still scrambled, not of the archive
    // inside it.
    EXPECT_EQ(pack.length, static_cast<int32_t>(stored.size())) << pack.name;
    EXPECT_EQ(pack.hashCode, fw::PackHashCode(stored)) << pack.name;
    // For Data.pack this is Android/Data.pack.zip, whose single entry is named Data.pack.
    const fs::path zipPath = kPacks / "Android" / (fileName + ".zip");
    const std::string zipped = ReadFile(zipPath);
    EXPECT_EQ(pack.zipLength, static_cast<int32_t>(zipped.size())) << pack.name;
    EXPECT_EQ(pack.zipHashCode, fw::PackHashCode(zipped)) << pack.name;
    ExpectCompressedFormHolds(zipPath, fileName, stored);
  }
  EXPECT_EQ(listed, packFiles);
  EXPECT_TRUE(listed.contains("Data.pack"));
}

TEST(BuiltPacks, VersionFileDescribesTheVersionList) {
  const std::string listText = ReadFile(kPacks / fw::kVersionListFileName);
  const std::string listZip = ReadFile(kPacks / "Android" / (std::string(fw::kVersionListFileName) + ".zip"));
  fw::PackVersionList list;
  std::string error;
  ASSERT_TRUE(fw::PackVersionList::Parse(listText, list, error)) << error;

  // With exceptions off, malformed text gives a discarded value, which is not an object, so the
  // next line fails the test instead of a throw.
  const nlohmann::json version = nlohmann::json::parse(ReadFile(kPacks / "version.txt"), nullptr, false);
  ASSERT_TRUE(version.is_object());
  // The five fields read just below and the signature make six; an extra field fails the test.
  EXPECT_EQ(version.size(), 6u);
  // A missing field reads as -1, which cannot equal a length or the list's version, which is never
  // negative.
  EXPECT_EQ(version.value("InternalResourceVersion", -1), list.internalResourceVersion);
  EXPECT_EQ(version.value("VersionListLength", -1), static_cast<int32_t>(listText.size()));
  EXPECT_EQ(version.value("VersionListHashCode", 0), fw::PackHashCode(listText));
  EXPECT_EQ(version.value("VersionListZipLength", -1), static_cast<int32_t>(listZip.size()));
  EXPECT_EQ(version.value("VersionListZipHashCode", 0), fw::PackHashCode(listZip));
  ExpectCompressedFormHolds(kPacks / "Android" / (std::string(fw::kVersionListFileName) + ".zip"),
                            std::string(fw::kVersionListFileName), listText);

  // Signed with the build's key, so the game this build makes takes it from an update server.
  std::string publicKey;
  // The key is kept as hex text and must be turned into raw bytes before the signature can be
  // checked.
  ASSERT_TRUE(fw::FromHex(build_settings::kUpdatePublicKeyHex, publicKey));
  // The signature covers the plain list text, not its zipped form.
  EXPECT_TRUE(fw::VerifyVersionList(listText, version.value("VersionListSignature", ""), publicKey, error)) << error;
  for (const fw::PackVersionInfo& pack : list.packs) {
    // These digests are part of the signed text, so the one signature also vouches for the
    // contents of each pack.
    EXPECT_EQ(pack.sha256, fw::Sha256Hex(ReadFile(kPacks / fw::PackFileName(pack.name)))) << pack.name;
  }
}

}  // namespace
