/*
 * Exercises how a pack version list is turned into JSON text and read back through Parse, which
 * reports success as a bool and fills an output list and an error text. Sample() builds the list
 * that the tests start from. The tests cover a full round trip, the optional creation time, and
 * text of the wrong shape, which must leave the output's packs as they were.
 */
#include "framework/resource/pack_version_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The hash codes include both ends of the 32-bit signed range, so a sign or width slip in the JSON
// shows up. The lowest value is written as -2147483647 - 1 because 2147483648 alone does not fit a
// 32-bit int. createdAt keeps its default here.
fw::PackVersionList Sample() {
  fw::PackVersionList list;
  list.internalResourceVersion = 7;
  list.packs = {{"Data", 10582, -530013514, 9806, 42, std::string(64, 'a')},
                {"Audio", 2032815, 2147483647, 1, -2147483647 - 1, ""}};
  return list;
}

TEST(PackVersionList, JsonRoundTripKeepsEveryField) {
  const fw::PackVersionList list = Sample();
  fw::PackVersionList read;
  std::string error;
  ASSERT_TRUE(fw::PackVersionList::Parse(list.ToJson(), read, error)) << error;
  EXPECT_EQ(read.internalResourceVersion, 7);
  EXPECT_EQ(read.packs, list.packs);
  ASSERT_NE(read.Find("Audio"), nullptr);
  EXPECT_EQ(read.Find("Audio")->zipHashCode, -2147483647 - 1);
  EXPECT_EQ(read.Find("Scenes"), nullptr);
}

TEST(PackVersionList, CreationTimeIsReadWhenGivenAndZeroInAnOlderList) {
  fw::PackVersionList list = Sample();
  list.createdAt = 1767225600;
  fw::PackVersionList read;
  std::string error;
  ASSERT_TRUE(fw::PackVersionList::Parse(list.ToJson(), read, error)) << error;
  EXPECT_EQ(read, list);

  // Parses into the list that still holds 1767225600 from the step above, so the zero expected
  // next also proves that a missing CreatedAt resets the field.
  ASSERT_TRUE(fw::PackVersionList::Parse(R"({"InternalResourceVersion": 2, "Packs": []})", read, error)) << error;
  EXPECT_EQ(read.createdAt, 0);
  EXPECT_EQ(read.ToJson().find("CreatedAt"), std::string::npos) << "an older list is written back as it was";
}

TEST(PackVersionList, MalformedTextIsRefusedAndLeavesTheListAlone) {
  // Two of the numbers are there to catch narrowing: 4294967296 is 2^32 and would become 0 in 32
  // bits, and 18446744073709551615 is 2^64 - 1 and would become -1 as a signed 64-bit value.
  const char* cases[] = {
      "",
      "not json",
      "null",
      "[]",
      R"({"Packs": []})",
      R"({"InternalResourceVersion": "1", "Packs": []})",
      R"({"InternalResourceVersion": 1})",
      R"({"InternalResourceVersion": 1, "Packs": {}})",
      R"({"InternalResourceVersion": 4294967296, "Packs": []})",
      R"({"InternalResourceVersion": 1, "Packs": [1]})",
      R"({"InternalResourceVersion": 1, "CreatedAt": "2026-01-01", "Packs": []})",
      R"({"InternalResourceVersion": 1, "CreatedAt": -1, "Packs": []})",
      R"({"InternalResourceVersion": 1, "CreatedAt": 1.5, "Packs": []})",
      R"({"InternalResourceVersion": 1, "CreatedAt": 18446744073709551615, "Packs": []})",
      R"({"InternalResourceVersion": 1, "Packs": [{"Name": "", "Length": 1, "HashCode": 1, "ZipLength": 1, "ZipHashCode": 1}]})",
      R"({"InternalResourceVersion": 1, "Packs": [{"Name": "A", "Length": 1, "HashCode": 1, "ZipLength": 1}]})",
      R"({"InternalResourceVersion": 1, "Packs": [{"Name": "A", "Length": 1.5, "HashCode": 1, "ZipLength": 1, "ZipHashCode": 1}]})",
      R"({"InternalResourceVersion": 1, "Packs": [{"Name": "A", "Length": 1, "HashCode": 1, "ZipLength": 1, "ZipHashCode": 1},
                                                  {"Name": "A", "Length": 2, "HashCode": 2, "ZipLength": 2, "ZipHashCode": 2}]})",
  };
  for (const char* text : cases) {
    // Starts from a filled list, since in an empty one a refused parse that had already cleared
    // the packs would go unnoticed.
    fw::PackVersionList list = Sample();
    std::string error;
    EXPECT_FALSE(fw::PackVersionList::Parse(text, list, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
    EXPECT_EQ(list.packs, Sample().packs) << text;
  }
}

}  // namespace
