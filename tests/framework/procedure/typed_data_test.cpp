// The typed dictionary behind procedure data and the game's show and form parameters: its one type
// check, the one message it gives, and defaults that leave a caller's value alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "framework/fsm/typed_data.h"

namespace {

struct TestParms {
  static constexpr std::string_view kName = "Test parameter";
};
template <typename T>
using Key = fw::TypedKey<T, TestParms>;
using Parms = fw::TypedData<TestParms>;

constexpr Key<int> kLevel{"Level"};
constexpr Key<std::string> kLevelText{"Level"};
constexpr Key<float> kSpeed{"Speed"};
// One text, two kinds of callback, each reader taking its own.
constexpr Key<std::function<void(int)>> kOnShowNumber{"OnShow", true};
constexpr Key<std::function<void(const std::string&)>> kOnShowText{"OnShow", true};

TEST(TypedData, AValueOfAnotherTypeReadsAsAbsentAndIsReportedOncePerValue) {
  Parms parms;
  parms.Set(kLevel, 3);
  eng::LogCapture log;
  EXPECT_EQ(parms.Find(kLevelText), nullptr);
  EXPECT_EQ(parms.Get(kLevelText, "none"), "none");
  EXPECT_FALSE(parms.Has(kLevelText));
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("Test parameter 'Level'", eng::LogLevel::Error));
  EXPECT_EQ(parms.Get(kLevel), 3);

  parms.Set(kLevel, 4);
  EXPECT_EQ(parms.Find(kLevelText), nullptr);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 2);
}

TEST(TypedData, KeysSharingATextSkipTheOtherKindWithoutAMessage) {
  Parms parms;
  int told = 0;
  parms.Set(kOnShowNumber, [&told](int n) { told = n; });
  eng::LogCapture log;
  EXPECT_EQ(parms.Find(kOnShowText), nullptr);
  const auto* onShow = parms.Find(kOnShowNumber);
  ASSERT_NE(onShow, nullptr);
  (*onShow)(5);
  EXPECT_EQ(told, 5);
  EXPECT_TRUE(log.Entries().empty());
}

TEST(TypedData, DefaultsFillOnlyAbsentKeysAndNumbersTakeTheKeysType) {
  Parms parms;
  parms.Set(kSpeed, 3);  // written as an int
  EXPECT_FALSE(parms.SetDefault(kSpeed, 9.5));
  EXPECT_FLOAT_EQ(parms.Get(kSpeed), 3.0f);
  // A caller's value under the text stays even when it is of another type; its reader reports it.
  parms.Set(kLevelText, "three");
  EXPECT_FALSE(parms.SetDefault(kLevel, 1));
  EXPECT_EQ(parms.Get(kLevelText), "three");

  EXPECT_TRUE(parms.Remove(kSpeed));
  EXPECT_FALSE(parms.Remove(kSpeed));
  EXPECT_TRUE(parms.SetDefault(kSpeed, 0.5));
  EXPECT_FLOAT_EQ(parms.Get(kSpeed), 0.5f);
  parms.Clear();
  EXPECT_TRUE(parms.Empty());
}

}  // namespace
