#include "framework/resource/pack_hash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The standard CRC-32 check values, so the hash codes agree with zip tools and other clients.
TEST(PackHash, IsTheZipCrc32) {
  EXPECT_EQ(fw::PackCrc32(""), 0u);
  EXPECT_EQ(fw::PackCrc32("123456789"), 0xCBF43926u);
  EXPECT_NE(fw::PackCrc32(std::string("\0", 1)), fw::PackCrc32(std::string("\0\0", 2)));
  // Above 2^31 the hash code is the same bits read as a negative 32-bit integer.
  EXPECT_EQ(fw::PackHashCode("123456789"), static_cast<int32_t>(0xCBF43926u));
  EXPECT_LT(fw::PackHashCode("123456789"), 0);
}

}  // namespace
