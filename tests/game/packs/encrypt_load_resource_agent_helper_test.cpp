/*
 * Checks that the pack reading helper returns descrambled bytes and refuses what it cannot read.
 * Each test writes a pack into its own temporary folder, reads it through the helper and compares
 * the bytes or the error text. The helper and the scrambling must use the same key.
 */
#include "game/core/encrypt_load_resource_agent_helper.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "game/core/utility_ext_resource.h"

namespace {

class EncryptHelperTest : public ::testing::Test {
 protected:
  EncryptHelperTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id and test name keep tests that run at the same time out of each other's folder.
    folder_ =
        std::filesystem::temp_directory_path() / ("orerush_encrypt_" + std::to_string(::getpid()) + "_" + info->name());
    std::filesystem::create_directories(folder_);
  }
  ~EncryptHelperTest() override {
    // With an error code remove_all reports failure without throwing, which matters in a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  std::string Write(const std::string& bytes) {
    const std::string path = (folder_ / "Data.pack").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  std::filesystem::path folder_;
  game::EncryptLoadResourceAgentHelper helper{"0123456789abc"};
};

TEST_F(EncryptHelperTest, DescramblesAPackOfAtLeast220Bytes) {
  for (const size_t length : {size_t{220}, size_t{221}, size_t{5000}}) {
    std::string plain(length, '\0');
    for (size_t i = 0; i < length; ++i) plain[i] = static_cast<char>(i % 251);
    // XOR undoes itself, so descrambling the plain bytes produces the scrambled pack.
    const std::string path = Write(game::UtilityExt::Resource::Descramble(plain, "0123456789abc"));
    std::string bytes;
    std::string error;
    ASSERT_TRUE(helper.ReadFile(path, bytes, error)) << error;
    EXPECT_EQ(bytes, plain) << length;
    EXPECT_EQ(helper.FileFullPath(), path);
  }
}

TEST_F(EncryptHelperTest, PackShorterThan220BytesIsAnError) {
  for (const size_t length : {size_t{0}, size_t{1}, size_t{219}}) {
    eng::LogCapture log;
    const std::string path = Write(std::string(length, 'z'));
    // A marker value, to show that a refused read leaves the caller's buffer alone.
    std::string bytes = "untouched";
    std::string error;
    EXPECT_FALSE(helper.ReadFile(path, bytes, error)) << length;
    EXPECT_NE(error.find("shorter than"), std::string::npos) << error;
    EXPECT_EQ(bytes, "untouched");
    EXPECT_TRUE(log.Contains("shorter than", eng::LogLevel::Error)) << length;
  }
}

TEST_F(EncryptHelperTest, MissingFileIsAnError) {
  std::string bytes;
  std::string error;
  EXPECT_FALSE(helper.ReadFile((folder_ / "Nope.pack").string(), bytes, error));
  EXPECT_NE(error.find("Nope.pack"), std::string::npos) << error;
}

}  // namespace
