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

// Runs the real builder executable in a temporary folder, with assets and generated as inputs and
// packs as output; repeated builds within a test share that output.
class PackBuilderProgram : public ::testing::Test {
 protected:
  // The builder's exit code.
  int Build(const std::string& key = std::string(game::Const::RES_KEY), const std::string& options = "--version 3") {
    // Key and paths are in single quotes, so a key with a space stays one argument; they must not
    // contain a quote themselves. The options are left bare for the shell to split. The assets
    // folder comes before generated, and that order decides which one wins.
    const std::string command = std::string("'") + ORE_PACK_BUILDER + "' --key '" + key + "' " + options + " --out '" +
                                Out().string() + "' '" + folder_.PathOf("assets") + "' '" +
                                folder_.PathOf("generated") + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so it is unpacked; -1 stands for a
    // builder that did not exit normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path Out() const { return folder_.PathOf("packs"); }
  void Write(const std::string& relative, const std::string& bytes) { folder_.Write(relative, bytes); }

  testing_support::TempFolder folder_;
};

TEST_F(PackBuilderProgram, TinyPackIsPaddedToItsScrambledLengthAndReadsBack) {
  Write("assets/Config/GameConfig.txt", "x");
  ASSERT_EQ(Build(), 0);
  // The content is a single byte, while the scrambling covers 220, so the pack has to be filled up
  // to that length.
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
  // Four of the five files written are accounted for by two packs and two exclusions; the fifth is
  // the generated UITable.txt, hidden by the one in assets.
  ASSERT_EQ(list.packs.size(), 2u);
  EXPECT_NE(list.Find("Audio"), nullptr);
  EXPECT_NE(list.Find("Data"), nullptr);
}

TEST_F(PackBuilderProgram, RebuildIsByteIdenticalAndDropsPacksThatLostTheirAssets) {
  Write("assets/DataTable/UITable.txt", "rows");
  Write("assets/Audio/click.wav", "wav");
  ASSERT_EQ(Build(), 0);
  // The version list stands for the whole build here: the second run must reproduce it byte for
  // byte.
  const std::string firstList = ReadFile(Out() / "version_list.json");
  ASSERT_EQ(Build(), 0);
  EXPECT_EQ(ReadFile(Out() / "version_list.json"), firstList);

  // Removing the only audio asset must take away the pack, its zipped Android copy and its entry
  // in the list, while the Data pack stays.
  fs::remove(folder_.PathOf("assets/Audio/click.wav"));
  ASSERT_EQ(Build(), 0);
  EXPECT_FALSE(fs::exists(Out() / "Audio.pack"));
  EXPECT_FALSE(fs::exists(Out() / "Android" / "Audio.pack.zip"));
  EXPECT_TRUE(fs::exists(Out() / "Data.pack"));
  EXPECT_EQ(ReadFile(Out() / "version_list.json").find("Audio"), std::string::npos);
}

// The creation time is signed with the list, so an installed game can tell it from a replayed one;
// it changes only with the list's content, so a rebuild gives the same signed list.
TEST_F(PackBuilderProgram, DatesANewListAndKeepsTheDateWhileTheContentStays) {
  const std::string key(game::Const::RES_KEY);
  // The lambda returns a value, so it can use EXPECT but not ASSERT, which needs a void function.
  const auto created = [this] {
    fw::PackVersionList list;
    std::string error;
    EXPECT_TRUE(fw::PackVersionList::Parse(ReadFile(Out() / "version_list.json"), list, error)) << error;
    return list.createdAt;
  };
  Write("assets/DataTable/UITable.txt", "rows");
  ASSERT_EQ(Build(key, "--version 3 --created 1600000000"), 0);
  EXPECT_EQ(created(), 1600000000);
  // A later time with the same version and assets must be ignored.
  ASSERT_EQ(Build(key, "--version 3 --created 1650000000"), 0);
  EXPECT_EQ(created(), 1600000000) << "nothing changed, so the list is the one made before";
  // The version number counts as content: going from 3 to 4 takes the new time although the assets
  // are the same.
  ASSERT_EQ(Build(key, "--version 4 --created 1650000000"), 0);
  EXPECT_EQ(created(), 1650000000);
  Write("assets/DataTable/UITable.txt", "other rows");
  // With no time given the builder uses the clock, which is past 1650000000, hence only a lower
  // bound.
  ASSERT_EQ(Build(key, "--version 4"), 0);
  EXPECT_GT(created(), 1650000000) << "other packs make a new list, dated now";
  EXPECT_NE(Build(key, "--version 4 --created yesterday"), 0);
}

TEST_F(PackBuilderProgram, RefusesAKeyThatIsNot13Characters) {
  Write("assets/Config/GameConfig.txt", "x");
  // Five and fourteen characters, so keys on both sides of 13 are refused.
  EXPECT_NE(Build("short"), 0);
  EXPECT_NE(Build("fourteen chars"), 0);
  // The refusal has to come before the output folder is made.
  EXPECT_FALSE(fs::exists(Out()));
}

}  // namespace
