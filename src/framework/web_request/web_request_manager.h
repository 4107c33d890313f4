// GET requests on a worker thread: plain HTTP (cpp-httplib) and local files ("file:///path").
// AddWebRequest answers a serial id at once; the request runs on the worker, one at a time in the
// order they were added, and its result is handed over on the main thread by a later Update(): to
// the request's own callback, then to the completion listener (the component puts it on the bus).
// Every request has a time limit, counted from when the worker starts it, and a byte limit; a
// request that exceeds either fails. Nothing a callback sees is touched by the worker afterwards.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Client;
}  // namespace httplib

namespace fw {

struct WebRequestResult {
  int serialId = 0;
  std::string uri;
  bool success = false;
  std::string bytes;         // the response body (success only)
  std::string errorMessage;  // why it failed (failure only)
  const void* userData = nullptr;
};

struct WebRequestOptions {
  float timeoutSeconds = 0.0f;  // 0: the manager's time limit
  size_t maxBytes = 0;          // 0: kDefaultMaxBytes
};

class WebRequestManager {
 public:
  using Callback = std::function<void(const WebRequestResult&)>;
  static constexpr float kDefaultTimeoutSeconds = 30.0f;
  static constexpr size_t kDefaultMaxBytes = size_t{256} << 20;

  WebRequestManager() = default;
  ~WebRequestManager();
  WebRequestManager(const WebRequestManager&) = delete;
  WebRequestManager& operator=(const WebRequestManager&) = delete;

  float Timeout() const { return timeoutSeconds_; }
  // Requests added later use it; a value that is not positive is refused (logged).
  void SetTimeout(float seconds);
  void SetCompletionListener(Callback listener) { listener_ = std::move(listener); }

  int AddWebRequest(std::string uri, const void* userData = nullptr, Callback onCompleted = {},
                    WebRequestOptions options = {});
  // Requests added and not yet handed over.
  size_t TotalWebRequestCount() const { return pending_.size(); }
  bool HasWebRequest(int serialId) const { return pending_.contains(serialId); }

  // Main thread: hands over the requests that have finished, and stops a request that overran its
  // time limit while blocked in the network.
  void Update();
  // Drops the request: it is never handed over, and stopped if it is running. False for an id that
  // is not pending (unknown, or handed over already).
  bool RemoveWebRequest(int serialId);
  // Drops every request (none is handed over) and stops the running one.
  void RemoveAllWebRequests();

 private:
  struct Job {
    int serialId = 0;
    std::string uri;
    std::chrono::duration<float> timeout{0.0f};
    size_t maxBytes = 0;
  };
  struct Pending {
    const void* userData = nullptr;
    Callback onCompleted;
  };

  void WorkerLoop();
  WebRequestResult Perform(const Job& job);
  WebRequestResult PerformHttp(const Job& job, std::chrono::steady_clock::time_point deadline);
  WebRequestResult PerformFile(const Job& job);
  void StopRunningLocked();

  float timeoutSeconds_ = kDefaultTimeoutSeconds;
  Callback listener_;
  int nextSerialId_ = 1;
  std::map<int, Pending> pending_;  // main thread only

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  std::vector<WebRequestResult> finished_;
  bool stopping_ = false;
  int runningId_ = 0;
  std::atomic<bool> abortRunning_{false};
  std::chrono::steady_clock::time_point runningDeadline_{};
  httplib::Client* runningClient_ = nullptr;
  std::thread worker_;
};

}  // namespace fw
