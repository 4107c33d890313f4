// Pack folders and an update server for the resource check: scrambled packs made with libzip, the
// version list and version file that describe them, and a loopback HTTP server that serves a
// "<base>/version.txt" and "<base>/Android/<file>.zip" layout from memory, or stalls on a path until
// it goes; and a raw loopback server for what a well-behaved HTTP server never does (accept and stay
// silent, drip the answer, reset the connection half-way).
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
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
#include "framework/resource/update_signature.h"
#include "game/core/utility_ext_resource.h"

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
  return {name,
          static_cast<int32_t>(stored.size()),
          fw::PackHashCode(stored),
          static_cast<int32_t>(zipped.size()),
          fw::PackHashCode(zipped),
          fw::Sha256Hex(stored)};
}

// The seed of the key this build signs its version lists with (the game checks with its public half).
inline std::string BuildSigningSeed() {
  std::string seed;
  std::string error;
  EXPECT_TRUE(fw::ReadSigningKeyFile(ORE_UPDATE_SIGNING_KEY_FILE, seed, error)) << error;
  return seed;
}

inline std::string Sign(const std::string& text, const std::string& seed = BuildSigningSeed()) {
  std::string signature;
  std::string error;
  EXPECT_TRUE(fw::SignVersionList(text, seed, signature, error)) << error;
  return signature;
}

// With an empty `signature`, the version file has no signature member.
inline std::string VersionFile(int32_t version, const std::string& listText, const std::string& listZip,
                               const std::string& signature = {}) {
  nlohmann::json file = {{"InternalResourceVersion", version},
                         {"VersionListLength", static_cast<int32_t>(listText.size())},
                         {"VersionListHashCode", fw::PackHashCode(listText)},
                         {"VersionListZipLength", static_cast<int32_t>(listZip.size())},
                         {"VersionListZipHashCode", fw::PackHashCode(listZip)}};
  if (!signature.empty()) file["VersionListSignature"] = signature;
  return file.dump();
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

// A loopback server that answers "GET <path>" per path in one of several ways, HTTP written by hand
// so that it can misbehave. Paths it was not told about get a 404. Each connection has its thread;
// all of them end when the server goes (their sockets are shut down), so no case outlives its test.
class FaultServer {
 public:
  enum class Way {
    Answer,  // a complete 200 answer
    Silent,  // accepts, reads the request and never writes a byte
    Drip,    // announces the whole length, then sends one byte a second
    Reset,   // announces the whole length, sends half, then resets the connection
  };

  FaultServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(listen(listener_, 16), 0);
    EXPECT_EQ(getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length), 0);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
  }
  ~FaultServer() {
    stopping_ = true;
    shutdown(listener_, SHUT_RDWR);
    {
      std::lock_guard lock(mutex_);
      for (int connection : connections_) shutdown(connection, SHUT_RDWR);
    }
    acceptor_.join();
    for (std::thread& t : handlers_) t.join();
    for (int connection : connections_) close(connection);
    close(listener_);
  }
  FaultServer(const FaultServer&) = delete;
  FaultServer& operator=(const FaultServer&) = delete;

  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/orerush"; }
  // `path` under the base, e.g. "version.txt" or "Android/Data.pack.zip".
  void Serve(const std::string& path, std::string bytes, Way way = Way::Answer) {
    std::lock_guard lock(mutex_);
    routes_["/orerush/" + path] = {std::move(bytes), way};
  }

 private:
  struct Route {
    std::string bytes;
    Way way = Way::Answer;
  };

  void AcceptLoop() {
    for (;;) {
      const int connection = accept(listener_, nullptr, nullptr);
      if (connection < 0 || stopping_) {
        if (connection >= 0) close(connection);
        return;
      }
      std::lock_guard lock(mutex_);
      connections_.push_back(connection);
      handlers_.emplace_back([this, connection] { Handle(connection); });
    }
  }

  // Sleeps up to `seconds`, waking early when the server goes; false then.
  bool Pause(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      if (stopping_) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !stopping_;
  }

  void Handle(int connection) {
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
      if (got <= 0) return;
      request.append(buffer, static_cast<size_t>(got));
    }
    const size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);
    Route route;
    bool found = false;
    {
      std::lock_guard lock(mutex_);
      if (const auto it = routes_.find(path); it != routes_.end()) {
        route = it->second;
        found = true;
      }
    }
    const auto sendAll = [connection](std::string_view bytes) {
      return send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    };
    if (!found) {
      sendAll("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      return;
    }
    if (route.way == Way::Silent) {
      while (Pause(0.05)) {
      }
      return;
    }
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                             std::to_string(route.bytes.size()) + "\r\nConnection: close\r\n\r\n";
    if (!sendAll(head)) return;
    switch (route.way) {
      case Way::Answer:
        sendAll(route.bytes);
        break;
      case Way::Drip:
        for (size_t i = 0; i < route.bytes.size() && sendAll(route.bytes.substr(i, 1)) && Pause(1.0); ++i) {
        }
        break;
      case Way::Reset: {
        sendAll(std::string_view(route.bytes).substr(0, route.bytes.size() / 2));
        // Closing with a zero linger sends a reset instead of an orderly end.
        const linger abort{1, 0};
        setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        std::lock_guard lock(mutex_);
        std::erase(connections_, connection);
        close(connection);
        return;
      }
      case Way::Silent:
        break;
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::vector<int> connections_;
  std::vector<std::thread> handlers_;
};

}  // namespace update_test
