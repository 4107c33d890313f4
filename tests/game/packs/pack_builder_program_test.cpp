// The pack builder run on small asset folders of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/resource/pack_version_list.h"
#include "game/core/const.h"
#include "support/pack_reader.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::PackageReader;
using testing_support::ReadFile;

class PackBuilderProgram : public ::testing::Test {
 protected:
  // The builder's exit code.
  int Build(const std::string& key = std::string(game::Const::RES_KEY)) {
    const std::string command = std::string("'") + ORE_PACK_BUILDER + "' --key '" + key + "' --version 3 --out '" +
                                Out().string() + "' '" + folder_.PathOf("assets") + "' '" +
                                folder_.PathOf("generated") + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path Out() const { return folder_.PathOf("packs"); }
  void Write(const std::string& relative, const std::string& bytes) { folder_.Write(relative, bytes); }

  testing_support::TempFolder folder_;
};

TEST_F(PackBuilderProgram, TinyPackIsPaddedToItsScrambledLengthAndReadsBack) {
  Write("assets/Config/GameConfig.txt", "x");
  ASSERT_EQ(Build(), 0);
  EXPECT_GE(fs::file_size(Out() / "Data.pack"), 220u);
  PackageReader reader(Out().string());
  const auto read = reader.Read("Config/GameConfig.txt");
  ASSERT_TRUE(read.ok) << read.data;
  EXPECT_EQ(read.data, "x");
}

TEST_F(PackBuilderProgram, ChoosesWhatToPackAndWhere) {
  Write("assets/DataTable/UITable.txt", "from assets");
  Write("generated/DataTable/UITable.txt", "from generated");  // the first folder wins
  Write("generated/Audio/click.wav", "wav");
  Write("assets/NOTES.md", "notes");
  Write("assets/.hidden/x.txt", "hidden");
  ASSERT_EQ(Build(), 0);

  PackageReader reader(Out().string());
  EXPECT_EQ(reader.Read("DataTable/UITable.txt").data, "from assets");
  EXPECT_EQ(reader.Read("Audio/click.wav").data, "wav");
  EXPECT_FALSE(reader.Read("NOTES.md").ok);
  EXPECT_FALSE(fs::exists(Out() / "Base.pack"));  // nothing was left for it
  EXPECT_FALSE(fs::exists(Out() / "Scenes.pack"));

  fw::PackVersionList list;
  std::string error;
  ASSERT_TRUE(fw::PackVersionList::Parse(ReadFile(Out() / "version_list.json"), list, error)) << error;
  EXPECT_EQ(list.internalResourceVersion, 3);
  ASSERT_EQ(list.packs.size(), 2u);
  EXPECT_NE(list.Find("Audio"), nullptr);
  EXPECT_NE(list.Find("Data"), nullptr);
}

TEST_F(PackBuilderProgram, RebuildIsByteIdenticalAndDropsPacksThatLostTheirAssets) {
  Write("assets/DataTable/UITable.txt", "rows");
  Write("assets/Audio/click.wav", "wav");
  ASSERT_EQ(Build(), 0);
  const std::string firstList = ReadFile(Out() / "version_list.json");
  ASSERT_EQ(Build(), 0);
  EXPECT_EQ(ReadFile(Out() / "version_list.json"), firstList);

  fs::remove(folder_.PathOf("assets/Audio/click.wav"));
  ASSERT_EQ(Build(), 0);
  EXPECT_FALSE(fs::exists(Out() / "Audio.pack"));
  EXPECT_FALSE(fs::exists(Out() / "Android" / "Audio.pack.zip"));
  EXPECT_TRUE(fs::exists(Out() / "Data.pack"));
  EXPECT_EQ(ReadFile(Out() / "version_list.json").find("Audio"), std::string::npos);
}

TEST_F(PackBuilderProgram, RefusesAKeyThatIsNot13Characters) {
  Write("assets/Config/GameConfig.txt", "x");
  EXPECT_NE(Build("short"), 0);
  EXPECT_NE(Build("fourteen chars"), 0);
  EXPECT_FALSE(fs::exists(Out()));
}

}  // namespace
