// An HTTP server on a free loopback port, serving from its own thread for the length of a test.
#pragma once

#include <httplib.h>

#include <atomic>
#include <string>
#include <thread>

namespace web_request_test {

class LoopbackServer {
 public:
  LoopbackServer() = default;
  ~LoopbackServer() { Stop(); }

  httplib::Server& Server() { return server_; }
  // Call after the handlers are set. The socket listens once bound, so requests may start at once.
  bool Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    return true;
  }
  void Stop() {
    releaseHandlers = true;
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  std::string Url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int Port() const { return port_; }

  // Handlers that hold an answer back poll this, so that stopping the server never waits long.
  std::atomic<bool> releaseHandlers{false};

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace web_request_test
