// Downloaded packs in the data folder that went bad after they were checked (a disk error, a
// half-written copy, another pack under the name): the asset is read from the game's own pack, the
// bad download is deleted with a logged error, and a download that is whole is still used. A bad
// download that stayed would fail every retry of the start-up the same way.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "build_settings.h"
#include "engine/core/log.h"
#include "support/pack_reader.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::PackageReader;
using testing_support::ReadBack;
using testing_support::ReadFile;

constexpr const char* kAsset = "DataTable/StoneTable.txt";  // in the Data pack

std::string GamePack(const std::string& name) { return ReadFile(fs::path(build_settings::kPacksDir) / name); }

uint32_t Little(const std::string& zip, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(zip[at + static_cast<size_t>(i)]);
  return v;
}

// Where the data of the zip entry `name` starts (found by its local header), or 0.
size_t EntryDataOffset(const std::string& zip, const std::string& name) {
  for (size_t at = zip.find(name); at != std::string::npos; at = zip.find(name, at + 1)) {
    if (at < 30 || zip.compare(at - 30, 4, "PK\x03\x04") != 0) continue;
    const size_t header = at - 30;
    if (Little(zip, header + 26, 2) != name.size()) continue;
    return at + name.size() + Little(zip, header + 28, 2);
  }
  return 0;
}

struct BadDownload {
  const char* name;
  std::function<std::string()> bytes;  // what lies in the data folder as Data.pack
};

TEST(DownloadedPackGoneBad, TheGamesOwnPackIsReadAndTheDownloadIsDeleted) {
  testing_support::TempFolder empty("_own");
  const ReadBack own = PackageReader(build_settings::kPacksDir, empty.PathOf("packs")).Read(kAsset);
  ASSERT_TRUE(own.ok) << own.data;

  const BadDownload cases[] = {
      {"cut off half-way",
       [] {
         const std::string p = GamePack("Data.pack");
         return p.substr(0, p.size() / 2);
       }},
      {"random bytes", [] { return std::string(9000, '\x5a'); }},
      // The archive opens; only reading the entry finds the damage.
      {"the entry's data garbled",
       [] {
         std::string p = GamePack("Data.pack");
         const size_t data = EntryDataOffset(p, kAsset);
         EXPECT_GT(data, 0u) << "the entry's local header is not found";
         for (size_t i = data; data > 0 && i < data + 32; ++i) p[i] = static_cast<char>(p[i] ^ 0x5a);
         return p;
       }},
      {"another pack under its name", [] { return GamePack("Base.pack"); }},
  };
  for (const BadDownload& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempFolder folder;
    folder.Write("packs/Data.pack", c.bytes());
    PackageReader reader(build_settings::kPacksDir, folder.PathOf("packs"));
    eng::LogCapture log;
    const ReadBack first = reader.Read(kAsset);
    ASSERT_TRUE(first.ok) << first.data;
    EXPECT_EQ(first.data, own.data);
    EXPECT_TRUE(log.Contains("is unusable", eng::LogLevel::Error));
    EXPECT_FALSE(fs::exists(folder.PathOf("packs/Data.pack")));
    // And again, now without the download.
    const ReadBack second = reader.Read(kAsset);
    EXPECT_TRUE(second.ok) << second.data;
    EXPECT_EQ(second.data, own.data);
  }
}

TEST(DownloadedPackGoneBad, AWholeDownloadIsKeptAndRead) {
  testing_support::TempFolder folder;
  folder.Write("packs/Data.pack", GamePack("Data.pack"));
  PackageReader reader(build_settings::kPacksDir, folder.PathOf("packs"));
  eng::LogCapture log;
  const ReadBack read = reader.Read(kAsset);
  ASSERT_TRUE(read.ok) << read.data;
  EXPECT_FALSE(log.Contains("is unusable", eng::LogLevel::Error));
  EXPECT_TRUE(fs::exists(folder.PathOf("packs/Data.pack")));
}

}  // namespace
