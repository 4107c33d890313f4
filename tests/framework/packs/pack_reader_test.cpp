/*
 * Tests reading assets out of zip packs, first through the pack reader alone and then through the
 * resource manager. An asset's relative path selects the pack, the helper reads that pack file
 * from disk, and the entry is taken from the opened archive. The helper notes each file path in
 * `reads`, so the length of that list shows when a pack was opened again and when the kept one was
 * used.
 */
#include "framework/resource/pack_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "framework/resource/resource_manager.h"
#include "pack_test_support.h"

namespace {

using packs_test::CountingHelper;
using packs_test::TempFolder;
using packs_test::WriteZip;

class PackReaderTest : public ::testing::Test {
 protected:
  // The members, the reader included, are built before this body writes the packs, so the reader
  // must open packs on demand and not in its constructor.
  PackReaderTest() {
    WriteZip(folder, "Data.pack", {{"DataTable/UITable.txt", "ui\trows\n"}, {"Config/GameConfig.txt", "cfg"}});
    // The explicit length 6 keeps the zero byte and what follows it; a plain literal would end
    // after "RIFF".
    WriteZip(folder, "Audio.pack", {{"Audio/click.wav", std::string("RIFF\0\x01", 6)}});
  }

  // Declared first because the reader's initializer asks it for the root; in the same way `reads`
  // must precede the helper that points to it.
  TempFolder folder;
  std::vector<std::string> reads;
  CountingHelper helper{&reads};
  fw::PackReader reader{folder.Root()};
};

TEST_F(PackReaderTest, ReadsEachAssetFromItsPackAndOpensEachPackOnce) {
  std::string bytes;
  std::string error;
  ASSERT_TRUE(reader.Read("DataTable/UITable.txt", helper, bytes, error)) << error;
  EXPECT_EQ(bytes, "ui\trows\n");
  ASSERT_TRUE(reader.Read("Config/GameConfig.txt", helper, bytes, error)) << error;
  EXPECT_EQ(bytes, "cfg");
  ASSERT_TRUE(reader.Read("Audio/click.wav", helper, bytes, error)) << error;
  EXPECT_EQ(bytes, std::string("RIFF\0\x01", 6));
  // Three assets but two file reads: both tables come from the one opened Data.pack.
  EXPECT_EQ(reads, (std::vector<std::string>{folder.PathOf("Data.pack"), folder.PathOf("Audio.pack")}));
  EXPECT_EQ(reader.OpenPackCount(), 2u);

  reader.Clear();
  ASSERT_TRUE(reader.Read("Config/GameConfig.txt", helper, bytes, error)) << error;
  // Clear dropped the opened packs, so Data.pack is read a second time, the third read in all.
  EXPECT_EQ(reads.size(), 3u);
}

TEST_F(PackReaderTest, MissingEntryFailsWithItsName) {
  std::string bytes = "untouched";
  std::string error;
  EXPECT_FALSE(reader.Read("DataTable/LevelTable.txt", helper, bytes, error));
  EXPECT_NE(error.find("DataTable/LevelTable.txt"), std::string::npos) << error;
  EXPECT_NE(error.find("Data"), std::string::npos) << error;
  // A failed read must leave the caller's buffer as it was.
  EXPECT_EQ(bytes, "untouched");
  EXPECT_FALSE(reader.Contains("DataTable/LevelTable.txt", helper));
  EXPECT_TRUE(reader.Contains("DataTable/UITable.txt", helper));
}

TEST_F(PackReaderTest, UnreadableOrBrokenPackFailsAndIsTriedAgainLater) {
  std::string bytes;
  std::string error;
  EXPECT_FALSE(reader.Read("Scene/Game.scene", helper, bytes, error));  // no Scenes.pack
  EXPECT_NE(error.find("Scenes.pack"), std::string::npos) << error;

  // The file now exists and can be read, but it holds no zip structure, so this failure comes from
  // opening the archive.
  folder.Write("Scenes.pack", std::string(300, 'x'));
  error.clear();
  EXPECT_FALSE(reader.Read("Scene/Game.scene", helper, bytes, error));
  EXPECT_NE(error.find("Can not open pack"), std::string::npos) << error;

  WriteZip(folder, "Scenes.pack", {{"Scene/Game.scene", "{}"}});
  ASSERT_TRUE(reader.Read("Scene/Game.scene", helper, bytes, error)) << error;
  EXPECT_EQ(bytes, "{}");
  // The absent, the broken and the good pack cost one read each: a failure is not remembered, so a
  // pack that is put right later works without Clear.
  EXPECT_EQ(reads.size(), 3u);
}

TEST_F(PackReaderTest, DamagedEntryIsAnError) {
  const std::string content(64, 'A');
  // Stored uncompressed, so the content can be found as plain text in the archive and changed in
  // place.
  WriteZip(folder, "Scenes.pack", {{"Scene/Game.scene", content}}, /*store=*/true);
  std::string pack = folder.Read("Scenes.pack");
  const size_t at = pack.find(content);
  ASSERT_NE(at, std::string::npos);
  // One changed byte leaves all sizes and offsets valid, so it is the entry's CRC-32 that no
  // longer matches.
  pack[at + 10] = 'B';
  folder.Write("Scenes.pack", pack);

  std::string bytes;
  std::string error;
  EXPECT_FALSE(reader.Read("Scene/Game.scene", helper, bytes, error));
  EXPECT_NE(error.find("damaged"), std::string::npos) << error;
}

struct Outcome {
  std::string bytes;
  std::string error;
  // Counts both callbacks, so a sum of 0 before Update proves that nothing was reported from
  // inside LoadAsset.
  int calls = 0;
};

// The callbacks hold a reference to `o`, which must therefore live until the Update that finishes
// the load.
fw::LoadAssetCallbacks Record(Outcome& o) {
  fw::LoadAssetCallbacks c;
  c.success = [&o](const std::string&, const std::string& bytes, float, const void*) {
    ++o.calls;
    o.bytes = bytes;
  };
  c.failure = [&o](const std::string&, const std::string& error, const void*) {
    ++o.calls;
    o.error = error;
  };
  return c;
}

TEST_F(PackReaderTest, ResourceManagerReadsThePacksInPackageModeAndFilesOtherwise) {
  TempFolder assets("_assets");
  assets.Write("loose.txt", "loose file");
  fw::ResourceManager resources(assets.Root());
  resources.SetLoadResourceAgentHelper(std::make_unique<CountingHelper>(&reads));
  resources.UsePacks(folder.Root());
  EXPECT_TRUE(resources.ReadsPacks());

  Outcome found;
  Outcome missing;
  Outcome loose;
  resources.LoadAsset("Assets/MainGame/DataTable/UITable.txt", Record(found));
  resources.LoadAsset("Assets/MainGame/DataTable/Nope.txt", Record(missing));
  resources.LoadAsset("Assets/MainGame/loose.txt", Record(loose));  // only in the assets root
  EXPECT_EQ(found.calls + missing.calls + loose.calls, 0);
  resources.Update();
  EXPECT_EQ(found.bytes, "ui\trows\n");
  EXPECT_NE(missing.error.find("DataTable/Nope.txt"), std::string::npos) << missing.error;
  // A top-level file belongs to the Base pack, which does not exist here. The load fails although
  // the loose file is in the assets root: package mode does not fall back to files.
  EXPECT_NE(loose.error.find("Base.pack"), std::string::npos) << loose.error;
  EXPECT_TRUE(resources.AssetExists("Assets/MainGame/Config/GameConfig.txt"));
  EXPECT_FALSE(resources.AssetExists("Assets/MainGame/Config/Other.txt"));
  // Data.pack does exist in the pack folder, but a path that climbs with ".." must not count as an
  // asset.
  EXPECT_FALSE(resources.AssetExists("Assets/MainGame/../Data.pack"));

  resources.UseFiles();
  Outcome again;
  resources.LoadAsset("Assets/MainGame/loose.txt", Record(again));
  resources.Update();
  EXPECT_EQ(again.bytes, "loose file");
}

}  // namespace
