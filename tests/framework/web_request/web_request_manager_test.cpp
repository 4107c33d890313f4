/*
 * Runs the web request manager against a loopback server and local files. Requests are carried out
 * one at a time in the background, and their results are handed over inside Update on the calling
 * thread, so a test that waits for a result keeps calling Update until its callback has run. A
 * handler that holds its answer back lets the tests hit time limits and remove a request while it
 * is running.
 */
#include "framework/web_request/web_request_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <thread>

#include "loopback_server.h"
#include "support/pump_until.h"
#include "support/temp_folder.h"

namespace {

using testing_support::PumpUntil;

class WebRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    server.Server().Get("/hello.txt", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello, ore", "text/plain");
    });
    server.Server().Get("/big.bin", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(4096, 'x'), "application/octet-stream");
    });
    // Held until the test (or the server's end) releases it.
    server.Server().Get("/slow.txt", [this](const httplib::Request&, httplib::Response& res) {
      // Counted before the wait begins, so a test can tell that the request has reached the
      // server. The counter is atomic because the server raises it on another thread while the
      // test reads it.
      ++slowEntered;
      while (!server.releaseHandlers) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      res.set_content("late", "text/plain");
    });
    ASSERT_TRUE(server.Start());
  }

  // Updates until the request has been handed over (bounded, so a fault fails instead of hanging).
  std::optional<fw::WebRequestResult> Run(const std::string& uri, fw::WebRequestOptions options = {}) {
    // Stays empty if no callback came before the pump gave up, which differs from a result that
    // reports failure; callers therefore check for a value first.
    std::optional<fw::WebRequestResult> got;
    manager.AddWebRequest(
        uri, &marker, [&](const fw::WebRequestResult& r) { got = r; }, options);
    PumpUntil([&] {
      manager.Update();
      return got.has_value();
    });
    return got;
  }

  // Destroyed in reverse order: the manager goes while the server still exists, and the server
  // joins its thread before the counter that its handler uses disappears.
  std::atomic<int> slowEntered{0};
  web_request_test::LoopbackServer server;
  fw::WebRequestManager manager;
  int marker = 0;
};

TEST_F(WebRequests, AGetHandsTheBodyAndTheUserDataOverOnTheCallingThreadInUpdate) {
  std::optional<fw::WebRequestResult> got;
  std::optional<fw::WebRequestResult> listened;
  std::thread::id callbackThread;
  // The listener belongs to the manager and hears of finished requests next to each request's own
  // callback; both must have received the same body.
  manager.SetCompletionListener([&](const fw::WebRequestResult& r) { listened = r; });
  const int id = manager.AddWebRequest(server.Url("/hello.txt"), &marker, [&](const fw::WebRequestResult& r) {
    got = r;
    callbackThread = std::this_thread::get_id();
  });
  EXPECT_TRUE(manager.HasWebRequest(id));
  EXPECT_FALSE(got) << "nothing is handed over before an update";
  // The first look comes after an Update, and the result can arrive only there. The thread id
  // noted in the callback proves that it ran on this thread and not on the worker.
  ASSERT_TRUE(PumpUntil([&] {
    manager.Update();
    return got.has_value();
  }));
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
  // The options are a time limit in seconds and a size limit in bytes. With {0.0f, 100} the
  // 4096-byte body breaks the size limit; with {0.2f, 0} the held answer runs into a limit of 0.2
  // seconds.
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
    // A failed request hands over no partial body, not even when it failed because the body was
    // too long.
    EXPECT_TRUE(got->bytes.empty());
    EXPECT_FALSE(got->errorMessage.empty());
    EXPECT_NE(got->errorMessage.find(c.reason), std::string::npos) << got->errorMessage;
    EXPECT_EQ(got->userData, &marker);
  }
}

TEST_F(WebRequests, ALocalFileIsReadThroughItsFileAddress) {
  testing_support::TempFolder folder;
  // The length is given because the text holds a zero byte, at which a plain literal would end: 4
  // + 1 + 5 = 10 bytes.
  const std::string bytes("pack\0bytes", 10);
  folder.Write("x.bin", bytes);
  const auto got = Run("file://" + folder.PathOf("x.bin"));
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->success) << got->errorMessage;
  EXPECT_EQ(got->bytes, bytes);
}

TEST_F(WebRequests, RequestsQueuedBehindASlowOneStillComplete) {
  std::vector<std::string> order;
  // The first request occupies the worker until its limit of 0.2 seconds ends it. The second must
  // then still run, so the failure comes first in the list.
  manager.AddWebRequest(server.Url("/slow.txt"), nullptr,
                        [&](const fw::WebRequestResult& r) { order.push_back(r.success ? "slow" : "slow failed"); },
                        {0.2f, 0});
  manager.AddWebRequest(server.Url("/hello.txt"), nullptr,
                        [&](const fw::WebRequestResult& r) { order.push_back(r.success ? r.bytes : "hello failed"); });
  PumpUntil([&] {
    manager.Update();
    return order.size() >= 2;
  });
  EXPECT_EQ(order, (std::vector<std::string>{"slow failed", "hello, ore"}));
}

// Requests run one at a time, so the request queued behind the held one can only finish once the held
// one has really been stopped; the handler is still held when it does.
TEST_F(WebRequests, RemovingARunningRequestAbortsItAndItIsNeverHandedOver) {
  // Both ways of removing share one signature, so the same steps check them. Lambdas without
  // captures convert to this function pointer.
  struct Case {
    const char* name;
    void (*remove)(fw::WebRequestManager&, int serialId);
  };
  const Case cases[] = {
      {"that one request", [](fw::WebRequestManager& m, int id) { EXPECT_TRUE(m.RemoveWebRequest(id)); }},
      {"every request", [](fw::WebRequestManager& m, int) { m.RemoveAllWebRequests(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int slowCalls = 0;
    std::vector<std::string> listened;
    manager.SetCompletionListener([&](const fw::WebRequestResult& r) { listened.push_back(r.uri); });
    // The counter keeps growing from case to case, so the wait compares with its value at the
    // start of this one.
    const int entered = slowEntered;
    // A limit of 600 seconds rules out that the time limit, and not the removal, frees the worker.
    const int slow = manager.AddWebRequest(server.Url("/slow.txt"), nullptr,
                                           [&](const fw::WebRequestResult&) { ++slowCalls; }, {600.0f, 0});
    // Waits until the handler has been entered; otherwise the request might still be queued, and
    // its removal would not test an abort.
    ASSERT_TRUE(PumpUntil([&] {
      manager.Update();
      return slowEntered > entered;
    }));

    c.remove(manager, slow);
    EXPECT_FALSE(manager.HasWebRequest(slow));
    EXPECT_FALSE(manager.RemoveWebRequest(slow)) << "only a pending request can be removed";
    const auto after = Run(server.Url("/hello.txt"));
    ASSERT_TRUE(after) << "the held request still blocks the worker";
    EXPECT_TRUE(after->success) << after->errorMessage;
    // The handler was never released, so the request after it got through because the held one was
    // aborted.
    EXPECT_FALSE(server.releaseHandlers);
    // One more update gives a result of the removed request a last chance to appear. Neither its
    // callback nor the listener may see it.
    manager.Update();
    EXPECT_EQ(slowCalls, 0);
    EXPECT_EQ(listened, std::vector<std::string>{server.Url("/hello.txt")});
  }
}

TEST_F(WebRequests, RemovingAQueuedRequestLeavesTheOthers) {
  std::vector<std::string> done;
  const auto record = [&](const fw::WebRequestResult& r) { done.push_back(r.uri); };
  const int first = manager.AddWebRequest(server.Url("/hello.txt"), nullptr, record);
  const int second = manager.AddWebRequest(server.Url("/big.bin"), nullptr, record);
  // Removed before any Update, so its callback cannot have run yet. Of the two requests only the
  // second may reach the list.
  EXPECT_TRUE(manager.RemoveWebRequest(first));
  EXPECT_TRUE(manager.HasWebRequest(second));
  EXPECT_FALSE(manager.RemoveWebRequest(12345));
  ASSERT_TRUE(PumpUntil([&] {
    manager.Update();
    return manager.TotalWebRequestCount() == 0;
  }));
  EXPECT_EQ(done, std::vector<std::string>{server.Url("/big.bin")});
}

TEST(WebRequestTimeLimit, ANonPositiveLimitIsRefused) {
  fw::WebRequestManager manager;
  // Zero and negative values leave the timeout as it was, which for a new manager is the default.
  // A positive value such as 2.5 is taken over.
  for (float bad : {0.0f, -1.0f}) {
    manager.SetTimeout(bad);
    EXPECT_FLOAT_EQ(manager.Timeout(), fw::WebRequestManager::kDefaultTimeoutSeconds);
  }
  manager.SetTimeout(2.5f);
  EXPECT_FLOAT_EQ(manager.Timeout(), 2.5f);
}

}  // namespace
