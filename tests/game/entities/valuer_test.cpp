/*
 * Checks how numbers become display text: shortened coins, money, fixed decimals and clock times,
 * and how names are masked. The separators are state shared by the static functions, so the
 * fixture saves them, sets the defaults for each test and restores them afterwards. Tests may
 * therefore change them freely.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "game/data/utility_ext_valuer.h"

namespace {

using game::UtilityExt::NumberSeparators;
using game::UtilityExt::Valuer;

// Pins the separators to '.' and ',' in groups of three, whatever the machine's locale.
class ValuerTest : public ::testing::Test {
 protected:
  // saved_ is initialised before the body runs, so it holds the separators from before the
  // override.
  ValuerTest() : saved_(Valuer::Separators()) { Valuer::SetSeparators(NumberSeparators{}); }
  ~ValuerTest() override { Valuer::SetSeparators(saved_); }

 private:
  NumberSeparators saved_;
};

TEST_F(ValuerTest, ToCoinsThresholds) {
  struct Case {
    int num;
    const char* text;
  };
  // Amounts below 1000, negatives included, are written in full. Decimals shrink as the amount
  // grows: 1234 gives 1.23K but 123456 gives 123K. Rounding does not move on to the next suffix,
  // so 999999 is 1000K and not 1M.
  const Case cases[] = {
      {0, "0"},
      {999, "999"},
      {-999, "-999"},
      {-5000, "-5,000"},
      {INT_MIN, "-2,147,483,648"},
      {1000, "1K"},
      {1500, "1.5K"},
      {1005, "1.01K"},  // rounded on the decimal text, halves away from zero
      {1234, "1.23K"},
      {99999, "100K"},
      {100000, "100K"},
      {123456, "123K"},
      {999999, "1000K"},
      {1000000, "1M"},
      {1250000, "1.25M"},
      {99999999, "100M"},
      {100000000, "100M"},
      {123450000, "123.5M"},
      {INT_MAX, "2147.5M"},
  };
  for (const Case& c : cases) EXPECT_EQ(Valuer::ToCoins(c.num), c.text) << c.num;
}

TEST_F(ValuerTest, ToCoinsOfFloatRoundsFirst) {
  EXPECT_EQ(Valuer::ToCoins(2.5f), "3");
  EXPECT_EQ(Valuer::ToCoins(-0.5f), "-1");
  EXPECT_EQ(Valuer::ToCoins(1499.5f), "1.5K");
}

TEST_F(ValuerTest, RoundToInt) {
  struct Case {
    float value;
    int rounded;
  };
  // 0.49999997f guards against adding 0.5 and truncating: in single precision that sum rounds to
  // 1. Values outside int stop at its bounds, and NaN gives 0.
  const Case cases[] = {
      {2.5f, 3}, {-2.5f, -3},      {2.4f, 2},         {-0.5f, -1},        {0.49999997f, 0},
      {0.0f, 0}, {1e10f, INT_MAX}, {-1e10f, INT_MIN}, {std::nanf(""), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Valuer::RoundToInt(c.value), c.rounded) << c.value;
}

TEST_F(ValuerTest, ToUsd) {
  EXPECT_EQ(Valuer::ToUsd(12.5f), "12.50");
  EXPECT_EQ(Valuer::ToUsd(12000.5f), "12,000.50");
  EXPECT_EQ(Valuer::ToUsd(0.0f), "0.00");
  EXPECT_EQ(Valuer::ToUsd(0.125f), "0.13");
  EXPECT_EQ(Valuer::ToUsd(-1234.567f), "-1,234.57");
  // Rounds to zero and must not keep the minus sign.
  EXPECT_EQ(Valuer::ToUsd(-0.001f), "0.00");
  EXPECT_EQ(Valuer::ToUsd(999.999f), "1,000.00");
  // The integer overload counts cents, so 1250 is 12.50.
  EXPECT_EQ(Valuer::ToUsd(static_cast<std::int64_t>(1250)), "12.50");
  EXPECT_EQ(Valuer::ToUsd(static_cast<std::int64_t>(-5)), "-0.05");
  // Single precision: 123456789 cents is no exact float.
  EXPECT_EQ(Valuer::ToUsd(static_cast<std::int64_t>(123456789)), "1,234,567.90");
}

TEST_F(ValuerTest, Float2String) {
  struct Case {
    float v;
    int dotNum;
    const char* text;
  };
  // Whole values get neither decimals nor grouping, as 1234567 shows; others get dotNum decimals
  // and grouping. A negative dotNum acts as 0, so 0.5 becomes 1.
  const Case cases[] = {
      {3.0f, 2, "3"},   {12.5f, 2, "12.50"}, {1234.5f, 1, "1,234.5"}, {1234567.0f, 2, "1234567"}, {-0.0f, 2, "0"},
      {-7.0f, 3, "-7"}, {2.345f, 0, "2"},    {0.5f, -1, "1"},         {-12.25f, 1, "-12.3"},      {0.1f, 4, "0.1000"},
  };
  for (const Case& c : cases) EXPECT_EQ(Valuer::Float2String(c.v, c.dotNum), c.text) << c.v << " " << c.dotNum;
}

TEST_F(ValuerTest, ToTime) {
  struct Case {
    float seconds;
    const char* text;
  };
  // Whole days and the sign are dropped: 90061 is 86400 + 3661, which leaves 01:01:01.
  const Case cases[] = {
      {3725.0f, "01:02:05"},  {90061.0f, "01:01:01"}, {0.0f, "00:00:00"},
      {59.4f, "00:00:59"},    {59.9996f, "00:01:00"}, {86399.0f, "23:59:59"},
      {86400.0f, "00:00:00"}, {-3725.0f, "01:02:05"}, {std::nanf(""), "00:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(Valuer::ToTime(c.seconds), c.text) << c.seconds;
}

TEST_F(ValuerTest, HideChars) {
  struct Case {
    const char* in;
    const char* out;
  };
  // From six characters on, the first three and last two stay; three to five keep only the ends.
  // Characters are counted, not UTF-8 bytes.
  const Case cases[] = {
      {"abcdefgh", "abc***gh"},
      {"abcdef", "abc*ef"},
      {"abcde", "a***e"},
      {"abcd", "a**d"},
      {"abc", "a*c"},
      {"ab", "ab"},
      {"a", "a"},
      {"", ""},
      {"张三丰", "张*丰"},
      {"王小明同学你好", "王小明**你好"},
  };
  for (const Case& c : cases) EXPECT_EQ(Valuer::HideChars(c.in), c.out) << c.in;
}

TEST_F(ValuerTest, OtherSeparators) {
  Valuer::SetSeparators(NumberSeparators{',', '.', "\3"});
  EXPECT_EQ(Valuer::ToUsd(12000.5f), "12.000,50");
  EXPECT_EQ(Valuer::ToCoins(1500), "1,5K");
  EXPECT_EQ(Valuer::ToCoins(-5000), "-5.000");
  // Group sizes are byte values read from the right, the last one repeating: 567, then 34, then
  // 12.
  Valuer::SetSeparators(NumberSeparators{'.', ',', "\3\2"});
  EXPECT_EQ(Valuer::ToUsd(1234567.0f), "12,34,567.00");
  Valuer::SetSeparators(NumberSeparators{'.', ' ', std::string(1, '\0')});
  EXPECT_EQ(Valuer::ToUsd(1234567.0f), "1234567.00");  // a size of 0 ends the grouping
}

TEST(NumberSeparators, FromUserLocaleKeepsThemApart) {
  // The result depends on the machine, so only relations are checked and no fixed characters.
  const NumberSeparators s = NumberSeparators::FromUserLocale();
  EXPECT_NE(s.decimalPoint, s.groupSeparator);
  EXPECT_FALSE(s.grouping.empty());
}

}  // namespace
