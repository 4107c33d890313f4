// Throw-away pack folders for the pack tests: zip archives written with libzip, and a read step that
// counts the files it reads.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "framework/resource/load_resource_agent_helper.h"

namespace packs_test {

class TempFolder {
 public:
  explicit TempFolder(const std::string& suffix = "") {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() / ("orerush_fwpacks_" + std::to_string(::getpid()) + "_" +
                                                      info->test_suite_name() + "_" + info->name() + suffix);
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  std::string Root() const { return root_.string(); }
  std::string PathOf(const std::string& name) const { return (root_ / name).string(); }

  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(root_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(root_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // A zip archive `name` with the given entries; `store` keeps them uncompressed.
  void WriteZip(const std::string& name, const std::map<std::string, std::string>& entries, bool store = false) const {
    int code = 0;
    zip_t* archive = zip_open(PathOf(name).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    for (const auto& [entry, data] : entries) {
      zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
      const zip_int64_t index = zip_file_add(archive, entry.c_str(), source, ZIP_FL_ENC_UTF_8);
      ASSERT_GE(index, 0);
      zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
  }

 private:
  std::filesystem::path root_;
};

// The plain file read, remembering every path it was asked for.
class CountingHelper final : public fw::LoadResourceAgentHelper {
 public:
  explicit CountingHelper(std::vector<std::string>* reads) : reads_(reads) {}
  bool ReadFile(const std::string& fullPath, std::string& bytes, std::string& error) override {
    reads_->push_back(fullPath);
    return plain_.ReadFile(fullPath, bytes, error);
  }

 private:
  std::vector<std::string>* reads_;
  fw::DefaultLoadResourceAgentHelper plain_;
};

}  // namespace packs_test
