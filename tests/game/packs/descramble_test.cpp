/*
 * Checks the XOR scrambling of pack bytes: the first 220 bytes are combined with a repeating
 * 13-character key and the rest pass through. One test recomputes each byte, one reads the key
 * back out of zeros, and one ties the default key to the game's constant.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/core/utility_ext_resource.h"

namespace {

using game::UtilityExt::Resource;

constexpr std::string_view kKey = "ABCDEFGHIJKLM";

std::string Bytes(size_t n) {
  std::string bytes(n, '\0');
  // Since 37 is odd, the values repeat only after 256 bytes, out of step with the key's 13.
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 37 + 11) & 0xFF);
  return bytes;
}

TEST(Descramble, XorsTheFirst220BytesWithTheRepeatingKey) {
  // Lengths on both sides of the 220 limit, plus empty input and one whole key.
  const struct { size_t length; } cases[] = {{0}, {1}, {13}, {219}, {220}, {221}, {1000}};
  for (const auto& c : cases) {
    const std::string stored = Bytes(c.length);
    const std::string copy = stored;
    const std::string plain = Resource::Descramble(stored, kKey);
    EXPECT_EQ(stored, copy) << "the input is left unchanged";
    ASSERT_EQ(plain.size(), stored.size());
    for (size_t i = 0; i < plain.size(); ++i) {
      const char expected = i < 220 ? static_cast<char>(stored[i] ^ kKey[i % 13]) : stored[i];
      ASSERT_EQ(plain[i], expected) << "length " << c.length << " byte " << i;
    }
    EXPECT_EQ(Resource::Descramble(plain, kKey), stored) << "descrambling twice gives the stored bytes";
  }
}

TEST(Descramble, KeyRestartsEvery13BytesAndStopsAt220) {
  // Zero XOR key is the key, so the output shows which key character met each byte.
  const std::string zeros(300, '\0');
  const std::string plain = Resource::Descramble(zeros, kKey);
  EXPECT_EQ(plain.substr(0, 13), kKey);
  EXPECT_EQ(plain.substr(13, 13), kKey);
  EXPECT_EQ(plain.substr(208, 12), kKey.substr(0, 12));  // 220 = 16 * 13 + 12
  EXPECT_EQ(plain.substr(220), std::string(80, '\0'));
}

TEST(Descramble, GameKeyIsTheBuildKey) {
  EXPECT_EQ(game::Const::RES_KEY.size(), 13u);
  const std::string stored = Bytes(240);
  EXPECT_EQ(Resource::Descramble(stored), Resource::Descramble(stored, game::Const::RES_KEY));
  EXPECT_NE(Resource::Descramble(stored), stored);
}

}  // namespace
