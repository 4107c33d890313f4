// Pack folders and an update server for the resource check: scrambled packs made with libzip, the
// version list and version file that describe them, and a loopback HTTP server that serves a
// "<base>/version.txt" and "<base>/Android/<file>.zip" layout from memory, or stalls on a path until
// it goes.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>
#include <zip.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "framework/resource/pack_hash.h"
#include "framework/resource/pack_version_list.h"
#include "game/shell/utility_ext_resource.h"

namespace update_test {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A zip archive of `entries`, stored uncompressed so that even a small one is longer than the
// scrambled head.
inline std::string ZipBytes(const fs::path& scratch, const std::map<std::string, std::string>& entries) {
  const fs::path path = scratch / "scratch.zip";
  int code = 0;
  zip_t* archive = zip_open(path.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  EXPECT_NE(archive, nullptr);
  if (!archive) return {};
  for (const auto& [name, data] : entries) {
    zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    EXPECT_GE(index, 0);
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  EXPECT_EQ(zip_close(archive), 0);
  std::string bytes = ReadFile(path);
  fs::remove(path);
  return bytes;
}

// The "Data" pack holding the game configuration text `config`, scrambled with the game's key.
inline std::string DataPack(const fs::path& scratch, const std::string& config) {
  return game::UtilityExt::Resource::Descramble(
      ZipBytes(scratch, {{"Config/GameConfig.txt", config + "\n" + std::string(300, '#')}}));
}

inline fw::PackVersionInfo Describe(const fs::path& scratch, const std::string& name, const std::string& stored) {
  const std::string zipped = ZipBytes(scratch, {{name + ".pack", stored}});
  return {name, static_cast<int32_t>(stored.size()), fw::PackHashCode(stored), static_cast<int32_t>(zipped.size()),
          fw::PackHashCode(zipped)};
}

inline std::string VersionFile(int32_t version, const std::string& listText, const std::string& listZip) {
  return nlohmann::json{{"InternalResourceVersion", version},
                        {"VersionListLength", static_cast<int32_t>(listText.size())},
                        {"VersionListHashCode", fw::PackHashCode(listText)},
                        {"VersionListZipLength", static_cast<int32_t>(listZip.size())},
                        {"VersionListZipHashCode", fw::PackHashCode(listZip)}}
      .dump();
}

class UpdateServer {
 public:
  UpdateServer() {
    server_.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      requested_.push_back(req.path);
      if (stalled_.contains(req.path)) {
        lock.unlock();
        while (!released_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        res.status = 503;
        return;
      }
      const auto it = files_.find(req.path);
      if (it == files_.end()) {
        res.status = 404;
        return;
      }
      res.set_content(it->second, "application/octet-stream");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~UpdateServer() {
    released_ = true;
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/orerush"; }
  // `path` under the base, e.g. "version.txt" or "Android/Data.pack.zip".
  void Serve(const std::string& path, std::string bytes) {
    std::lock_guard lock(mutex_);
    files_["/orerush/" + path] = std::move(bytes);
  }
  // Requests for `path` get no answer for as long as the server lives.
  void Stall(const std::string& path) {
    std::lock_guard lock(mutex_);
    stalled_.insert("/orerush/" + path);
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    files_.clear();
    stalled_.clear();
    requested_.clear();
  }
  std::vector<std::string> Requested() {
    std::lock_guard lock(mutex_);
    return requested_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::map<std::string, std::string> files_;
  std::set<std::string> stalled_;
  std::atomic<bool> released_{false};
  std::vector<std::string> requested_;
};

}  // namespace update_test
