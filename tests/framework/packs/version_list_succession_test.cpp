/*
 * Checks the rule that decides whether a downloaded version list may follow the installed one.
 * FollowsInstalled compares two lists and answers Newer, Same or Refused, giving its reason in a
 * text. The tests vary the version, creation time and pack contents, then cover an installed list
 * without a creation time and the wording that describes a list.
 */
#include "framework/resource/version_list_succession.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using fw::VersionListSuccession;

// The pack's length is the only pack field that varies, so passing 200 instead of the default 100
// is how a case says "other packs".
fw::PackVersionList List(int32_t version, int64_t createdAt, int32_t dataLength = 100) {
  fw::PackVersionList list;
  list.internalResourceVersion = version;
  list.createdAt = createdAt;
  list.packs = {{"Data", dataLength, 1, 90, 2, std::string(64, 'a')}};
  return list;
}

TEST(VersionListSuccession, TheInstalledVersionOnlyRises) {
  const fw::PackVersionList installed = List(3, 3000);
  struct Case {
    const char* name;
    fw::PackVersionList downloaded;
    VersionListSuccession expected;
  };
  // Each case is judged against version 3, made at 3000, with length 100. Same needs equality in
  // everything: List(3, 3500) has equal packs and is still refused. With a higher version the time
  // need not be later, but it may not be missing, so List(4, 0, 200) is refused.
  const Case cases[] = {
      {"a higher version", List(4, 4000, 200), VersionListSuccession::Newer},
      {"a higher version made earlier (the version orders, not the clock)", List(4, 10, 200),
       VersionListSuccession::Newer},
      {"the installed list itself", List(3, 3000), VersionListSuccession::Same},
      {"the same version with other packs", List(3, 3000, 200), VersionListSuccession::Refused},
      {"the same version made at another time", List(3, 3500), VersionListSuccession::Refused},
      {"a lower version", List(2, 2000), VersionListSuccession::Refused},
      {"a lower version made later", List(2, 5000), VersionListSuccession::Refused},
      {"a higher version of an older builder (no creation time)", List(4, 0, 200), VersionListSuccession::Refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    EXPECT_EQ(fw::FollowsInstalled(c.downloaded, installed, why), c.expected);
    // A refusal has to name both sides: for List(2, 2000) the text must contain "version 2" and
    // "installed version 3".
    if (c.expected == VersionListSuccession::Refused) {
      EXPECT_NE(why.find("version " + std::to_string(c.downloaded.internalResourceVersion)), std::string::npos) << why;
      EXPECT_NE(why.find("installed version 3"), std::string::npos) << why;
    }
  }
}

// A creation time of 0 stands for none. A download without one is acceptable here because the
// installed list has none either, whereas at an equal version gaining a time counts as a
// difference.
TEST(VersionListSuccession, AnInstalledListWithoutCreationTimeTakesAnyHigherVersion) {
  std::string why;
  EXPECT_EQ(fw::FollowsInstalled(List(2, 0), List(1, 0), why), VersionListSuccession::Newer);
  EXPECT_EQ(fw::FollowsInstalled(List(2, 2000), List(1, 0), why), VersionListSuccession::Newer);
  EXPECT_EQ(fw::FollowsInstalled(List(1, 1000), List(1, 0), why), VersionListSuccession::Refused)
      << "a creation time is content too";
}

TEST(VersionListSuccession, DescriptionGivesTheCreationTimeInUtc) {
  EXPECT_EQ(fw::DescribeVersionList(List(3, 1767225600)), "version 3 (made 2026-01-01 00:00:00 UTC)");
  EXPECT_EQ(fw::DescribeVersionList(List(1, 0)), "version 1 (no creation time)");
}

}  // namespace
