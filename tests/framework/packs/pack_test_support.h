// Pack folders for the pack tests: zip archives written with libzip into a test's temporary folder,
// and a read step that counts the files it reads.
#pragma once

#include <gtest/gtest.h>
#include <zip.h>

#include <map>
#include <string>
#include <vector>

#include "framework/resource/load_resource_agent_helper.h"
#include "support/temp_folder.h"

namespace packs_test {

using TempFolder = testing_support::TempFolder;

// A zip archive `name` in `folder` with the given entries; `store` keeps them uncompressed.
inline void WriteZip(const TempFolder& folder, const std::string& name,
                     const std::map<std::string, std::string>& entries, bool store = false) {
  int code = 0;
  zip_t* archive = zip_open(folder.PathOf(name).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(archive, nullptr);
  for (const auto& [entry, data] : entries) {
    zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
    const zip_int64_t index = zip_file_add(archive, entry.c_str(), source, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(index, 0);
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
  }
  ASSERT_EQ(zip_close(archive), 0);
}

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
