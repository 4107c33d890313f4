#include "framework/web_request/web_request_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "loopback_server.h"

namespace {

using Clock = std::chrono::steady_clock;

class WebRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    server.Server().Get("/hello.txt", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello, ore", "text/plain");
    });
    server.Server().Get("/big.bin", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(4096, 'x'), "application/octet-stream");
    });
    server.Server().Get("/slow.txt", [this](const httplib::Request&, httplib::Response& res) {
      const auto until = Clock::now() + std::chrono::seconds(5);
      while (!server.releaseHandlers && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      res.set_content("late", "text/plain");
    });
    ASSERT_TRUE(server.Start());
  }

  // Updates until the request has been handed over (bounded, so a fault fails instead of hanging).
  std::optional<fw::WebRequestResult> Run(const std::string& uri, fw::WebRequestOptions options = {}) {
    std::optional<fw::WebRequestResult> got;
    manager.AddWebRequest(
        uri, &marker, [&](const fw::WebRequestResult& r) { got = r; }, options);
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (!got && Clock::now() < until) {
      manager.Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return got;
  }

  web_request_test::LoopbackServer server;
  fw::WebRequestManager manager;
  int marker = 0;
};

TEST_F(WebRequests, AGetHandsTheBodyAndTheUserDataOverOnTheCallingThreadInUpdate) {
  std::optional<fw::WebRequestResult> got;
  std::optional<fw::WebRequestResult> listened;
  std::thread::id callbackThread;
  manager.SetCompletionListener([&](const fw::WebRequestResult& r) { listened = r; });
  const int id = manager.AddWebRequest(server.Url("/hello.txt"), &marker, [&](const fw::WebRequestResult& r) {
    got = r;
    callbackThread = std::this_thread::get_id();
  });
  EXPECT_TRUE(manager.HasWebRequest(id));
  EXPECT_FALSE(got) << "nothing is handed over before an update";
  const auto until = Clock::now() + std::chrono::seconds(10);
  while (!got && Clock::now() < until) {
    manager.Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->success);
  EXPECT_EQ(got->bytes, "hello, ore");
  EXPECT_EQ(got->serialId, id);
  EXPECT_EQ(got->userData, &marker);
  EXPECT_EQ(callbackThread, std::this_thread::get_id());
  ASSERT_TRUE(listened);
  EXPECT_EQ(listened->bytes, "hello, ore");
  EXPECT_FALSE(manager.HasWebRequest(id));
  EXPECT_EQ(manager.TotalWebRequestCount(), 0u);
}

TEST_F(WebRequests, FailuresAreReportedWithTheirReason) {
  const std::string missingFile = "file:///nonexistent-orerush-" + std::to_string(::getpid()) + "/x.txt";
  struct Case {
    const char* name;
    std::string uri;
    fw::WebRequestOptions options;
    const char* reason;
  };
  const Case cases[] = {
      {"not found", server.Url("/missing.txt"), {}, "HTTP 404"},
      {"longer than allowed", server.Url("/big.bin"), {0.0f, 100}, "longer than 100 bytes"},
      {"nobody listens", "http://127.0.0.1:1/x", {}, ""},
      {"no plain HTTP", "https://127.0.0.1/x", {}, "not a plain HTTP address"},
      {"bad port", "http://127.0.0.1:99999/x", {}, "no valid port"},
      {"missing file", missingFile, {}, "can not open"},
      {"time limit", server.Url("/slow.txt"), {0.2f, 0}, "time limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = Run(c.uri, c.options);
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->success);
    EXPECT_TRUE(got->bytes.empty());
    EXPECT_FALSE(got->errorMessage.empty());
    EXPECT_NE(got->errorMessage.find(c.reason), std::string::npos) << got->errorMessage;
    EXPECT_EQ(got->userData, &marker);
  }
}

TEST_F(WebRequests, ALocalFileIsReadThroughItsFileAddress) {
  const auto path = std::filesystem::temp_directory_path() / ("orerush_web_" + std::to_string(::getpid()) + ".bin");
  const std::string bytes("pack\0bytes", 10);
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  const auto got = Run("file://" + path.string());
  std::filesystem::remove(path);
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->success) << got->errorMessage;
  EXPECT_EQ(got->bytes, bytes);
}

TEST_F(WebRequests, RequestsQueuedBehindASlowOneStillComplete) {
  std::vector<std::string> order;
  manager.AddWebRequest(server.Url("/slow.txt"), nullptr,
                        [&](const fw::WebRequestResult& r) { order.push_back(r.success ? "slow" : "slow failed"); },
                        {0.2f, 0});
  manager.AddWebRequest(server.Url("/hello.txt"), nullptr,
                        [&](const fw::WebRequestResult& r) { order.push_back(r.success ? r.bytes : "hello failed"); });
  const auto until = Clock::now() + std::chrono::seconds(10);
  while (order.size() < 2 && Clock::now() < until) {
    manager.Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"slow failed", "hello, ore"}));
}

TEST_F(WebRequests, RemovedRequestsAreNeverHandedOver) {
  int calls = 0;
  manager.AddWebRequest(server.Url("/slow.txt"), nullptr, [&](const fw::WebRequestResult&) { ++calls; });
  manager.AddWebRequest(server.Url("/hello.txt"), nullptr, [&](const fw::WebRequestResult&) { ++calls; });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  manager.RemoveAllWebRequests();
  EXPECT_EQ(manager.TotalWebRequestCount(), 0u);
  for (int i = 0; i < 20; ++i) {
    manager.Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(calls, 0);
  const auto after = Run(server.Url("/hello.txt"));
  ASSERT_TRUE(after);
  EXPECT_TRUE(after->success) << "the manager still works after a removal";
}

TEST(WebRequestTimeLimit, ANonPositiveLimitIsRefused) {
  fw::WebRequestManager manager;
  for (float bad : {0.0f, -1.0f}) {
    manager.SetTimeout(bad);
    EXPECT_FLOAT_EQ(manager.Timeout(), fw::WebRequestManager::kDefaultTimeoutSeconds);
  }
  manager.SetTimeout(2.5f);
  EXPECT_FLOAT_EQ(manager.Timeout(), 2.5f);
}

}  // namespace
