// What the update accepts from the server before any download: file names and the version file.
#include <gtest/gtest.h>

#include "framework/resource/update_file_name.h"
#include "framework/resource/version_info.h"

namespace {

// A name passes only when the whole text is made of plain file name characters. The accepted
// samples cover letters, digits, dots, hyphens and underscores, and more than one dot is fine.
TEST(UpdateFileName, OnlyPlainNamesAreTaken) {
  for (const char* good : {"Data.pack", "version_list.json", "Audio-2_b.pack.zip"}) {
    EXPECT_TRUE(fw::IsPlainFileName(good)) << good;
  }
  for (const char* bad : {"", ".", "..", "../x.pack", "a/b.pack", "a\\b.pack", "/etc/passwd", "C:x.pack", ".hidden",
                          "Data.pack\n", "名前.pack", "a b.pack"}) {
    EXPECT_FALSE(fw::IsPlainFileName(bad)) << bad;
  }
  // The length limit is inclusive: 64 characters pass and 65 do not, although every character is
  // plain.
  EXPECT_TRUE(fw::IsPlainFileName(std::string(64, 'a')));
  EXPECT_FALSE(fw::IsPlainFileName(std::string(65, 'a')));
  // The length 3 is given explicitly because a C string would end at the NUL and only "a" would be
  // tested.
  EXPECT_FALSE(fw::IsPlainFileName(std::string_view("a\0b", 3)));
}

TEST(VersionFile, ReadsTheFiveMembers) {
  fw::VersionInfo info;
  std::string error;
  // The text starts with a UTF-8 byte order mark, which the parser has to skip. There is no
  // signature member, so parsing succeeds without one.
  ASSERT_TRUE(
      fw::VersionInfo::Parse("\xEF\xBB\xBF{\"InternalResourceVersion\": 3, \"VersionListLength\": 310,"
                             " \"VersionListHashCode\": -12, \"VersionListZipLength\": 260,"
                             " \"VersionListZipHashCode\": 2147483647}",
                             info, error))
      << error;
  EXPECT_EQ(info.InternalResourceVersion, 3);
  EXPECT_EQ(info.VersionListLength, 310);
  EXPECT_EQ(info.VersionListHashCode, -12);
  EXPECT_EQ(info.VersionListZipLength, 260);
  EXPECT_EQ(info.VersionListZipHashCode, 2147483647);
}

TEST(VersionFile, RefusesWhatIsNoVersionFileAndKeepsTheOldValue) {
  // The four other members, without braces, so that the cases built from it fail on
  // InternalResourceVersion alone. 4294967296 is 2^32 and would turn into 0 if it were cut to 32
  // bits.
  const char* full =
      R"("VersionListLength": 1, "VersionListHashCode": 2, "VersionListZipLength": 3, "VersionListZipHashCode": 4)";
  const std::string cases[] = {
      "",
      "<html>",
      "[1, 2]",
      "\"text\"",
      std::string("{") + full + "}",  // no InternalResourceVersion
      std::string("{\"InternalResourceVersion\": \"2\", ") + full + "}",
      std::string("{\"InternalResourceVersion\": 2.5, ") + full + "}",
      std::string("{\"InternalResourceVersion\": 4294967296, ") + full + "}",
      R"({"InternalResourceVersion": 2, "VersionListLength": -1, "VersionListHashCode": 2, "VersionListZipLength": 3, "VersionListZipHashCode": 4})",
  };
  for (const std::string& text : cases) {
    fw::VersionInfo info;
    // No case contains 77, so finding it afterwards shows that a failed parse wrote nothing to
    // this member.
    info.InternalResourceVersion = 77;
    std::string error;
    EXPECT_FALSE(fw::VersionInfo::Parse(text, info, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
    EXPECT_EQ(info.InternalResourceVersion, 77) << text;
  }
}

}  // namespace
