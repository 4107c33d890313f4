/*
 * Runs web requests one at a time on a worker thread and hands the results over in Update, on the
 * thread that calls it. A request is split in two: the job goes through queue_ to the worker,
 * while its callback and user data wait in pending_, which the worker does not touch. mutex_
 * guards the queue, the finished results and the state of the running request. Removing a request
 * drops its pending_ entry, and Update discards a result that has none.
 */
#include "framework/web_request/web_request_manager.h"

#include <httplib.h>

#include <cmath>
#include <fstream>

#include "engine/core/log.h"
#include "framework/web_request/web_request_uri.h"

namespace fw {
namespace {

using Clock = std::chrono::steady_clock;

// Raised to at least 1 ms, so that a tiny limit does not become zero in both parts: 0.0004 s gives
// 0 and 1000, while 2.5 s gives 2 and 500000.
void SplitSeconds(std::chrono::duration<float> d, time_t& sec, time_t& usec) {
  const auto micros = std::max<int64_t>(std::chrono::duration_cast<std::chrono::microseconds>(d).count(), 1000);
  sec = static_cast<time_t>(micros / 1000000);
  usec = static_cast<time_t>(micros % 1000000);
}

std::string SecondsText(std::chrono::duration<float> d) { return fmt::format("{:g} s", d.count()); }

}  // namespace

WebRequestManager::~WebRequestManager() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
    StopRunningLocked();
  }
  wake_.notify_all();
  // Joined without holding the mutex: the worker needs it to store its last result before it sees
  // stopping_, and both threads would otherwise wait forever.
  if (worker_.joinable()) worker_.join();
}

void WebRequestManager::SetTimeout(float seconds) {
  // Written as a negation so that NaN, which is not greater than zero, is refused too.
  if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
    eng::Log::Error("Web request time limit {} is refused; it must be a positive number of seconds.", seconds);
    return;
  }
  timeoutSeconds_ = seconds;
}

int WebRequestManager::AddWebRequest(std::string uri, const void* userData, Callback onCompleted,
                                     WebRequestOptions options) {
  Job job;
  job.serialId = nextSerialId_++;
  job.uri = std::move(uri);
  const float timeout = options.timeoutSeconds > 0.0f ? options.timeoutSeconds : timeoutSeconds_;
  job.timeout = std::chrono::duration<float>(timeout);
  job.maxBytes = options.maxBytes > 0 ? options.maxBytes : kDefaultMaxBytes;
  pending_.emplace(job.serialId, Pending{userData, std::move(onCompleted)});
  const int serialId = job.serialId;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
    if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
  }
  wake_.notify_one();
  return serialId;
}

void WebRequestManager::Update() {
  std::vector<WebRequestResult> finished;
  {
    std::lock_guard lock(mutex_);
    // The socket timeouts bound each wait, not the whole request; this bounds the whole of it.
    if (runningId_ != 0 && Clock::now() > runningDeadline_) StopRunningLocked();
    // Taken over in one swap, so the callbacks below run without the mutex and may add or remove
    // requests.
    finished.swap(finished_);
  }
  for (WebRequestResult& result : finished) {
    const auto it = pending_.find(result.serialId);
    if (it == pending_.end()) continue;  // removed while it ran
    Pending pending = std::move(it->second);
    pending_.erase(it);
    result.userData = pending.userData;
    if (!result.success) eng::Log::Warning("Web request '{}' failed: {}", result.uri, result.errorMessage);
    if (pending.onCompleted) pending.onCompleted(result);
    if (listener_) listener_(result);
  }
}

bool WebRequestManager::RemoveWebRequest(int serialId) {
  if (pending_.erase(serialId) == 0) return false;
  std::lock_guard lock(mutex_);
  std::erase_if(queue_, [serialId](const Job& job) { return job.serialId == serialId; });
  std::erase_if(finished_, [serialId](const WebRequestResult& result) { return result.serialId == serialId; });
  // The worker still stores a result for the stopped request; Update finds no pending_ entry for
  // it and drops it.
  if (runningId_ == serialId) StopRunningLocked();
  return true;
}

void WebRequestManager::RemoveAllWebRequests() {
  pending_.clear();
  std::lock_guard lock(mutex_);
  queue_.clear();
  finished_.clear();
  StopRunningLocked();
}

// The caller must hold mutex_. The flag covers the time before the client is registered; stop()
// ends a transfer that is already under way.
void WebRequestManager::StopRunningLocked() {
  if (runningId_ == 0) return;
  abortRunning_ = true;
  if (runningClient_) runningClient_->stop();
}

void WebRequestManager::WorkerLoop() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
      // Id, flag and deadline change under one lock, so a stop meant for the previous request
      // cannot hit this one. The time limit starts here; waiting in the queue does not count.
      runningId_ = job.serialId;
      abortRunning_ = false;
      runningDeadline_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(job.timeout);
    }
    WebRequestResult result = Perform(job);
    std::lock_guard lock(mutex_);
    runningId_ = 0;
    runningClient_ = nullptr;
    finished_.push_back(std::move(result));
  }
}

WebRequestResult WebRequestManager::Perform(const Job& job) {
  if (job.uri.starts_with("file://")) return PerformFile(job);
  Clock::time_point deadline;
  {
    std::lock_guard lock(mutex_);
    deadline = runningDeadline_;
  }
  return PerformHttp(job, deadline);
}

WebRequestResult WebRequestManager::PerformHttp(const Job& job, Clock::time_point deadline) {
  WebRequestResult result;
  result.serialId = job.serialId;
  result.uri = job.uri;
  HttpUri target;
  if (!ParseHttpUri(job.uri, target, result.errorMessage)) return result;

  httplib::Client client(target.host, target.port);
  time_t sec = 0;
  time_t usec = 0;
  SplitSeconds(job.timeout, sec, usec);
  client.set_connection_timeout(sec, usec);
  client.set_read_timeout(sec, usec);
  client.set_write_timeout(sec, usec);
  {
    std::lock_guard lock(mutex_);
    if (abortRunning_) {
      result.errorMessage = "cancelled";
      return result;
    }
    runningClient_ = &client;
  }

  int status = 0;
  bool tooLarge = false;
  std::string body;
  // Asked when the headers arrive and at each chunk, so a server that sends slowly but steadily,
  // without tripping a socket timeout, is still cut off.
  const auto overdue = [&] { return abortRunning_ || Clock::now() > deadline; };
  httplib::Result response = client.Get(
      target.path,
      [&](const httplib::Response& r) {
        status = r.status;
        return status == 200 && !overdue();
      },
      [&](const char* data, size_t length) {
        if (overdue()) return false;
        // With a limit of 100, a chunk of 20 after 90 bytes ends the transfer; exactly 100 bytes
        // pass.
        if (body.size() + length > job.maxBytes) {
          tooLarge = true;
          return false;
        }
        body.append(data, length);
        return true;
      });
  {
    std::lock_guard lock(mutex_);
    // The client ends with this function, so the pointer is cleared before another thread could
    // stop a dead object.
    runningClient_ = nullptr;
  }

  // The order matters: a handler that returns false also makes the response an error, so the
  // specific reasons are tested before the library's own. A 404, for example, stops at the headers
  // and is reported as HTTP 404.
  if (Clock::now() > deadline || (abortRunning_ && response.error() != httplib::Error::Success)) {
    result.errorMessage = "no complete answer within the time limit of " + SecondsText(job.timeout);
  } else if (tooLarge) {
    result.errorMessage = "the answer is longer than " + std::to_string(job.maxBytes) + " bytes";
  } else if (status != 0 && status != 200) {
    result.errorMessage = "the server answered HTTP " + std::to_string(status);
  } else if (!response) {
    result.errorMessage = httplib::to_string(response.error());
  } else {
    result.success = true;
    result.bytes = std::move(body);
  }
  return result;
}

WebRequestResult WebRequestManager::PerformFile(const Job& job) {
  WebRequestResult result;
  result.serialId = job.serialId;
  result.uri = job.uri;
  std::string path;
  if (!ParseFileUri(job.uri, path, result.errorMessage)) return result;
  // Opened at the end so that tellg gives the size, which lets the limit be checked before memory
  // is taken.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    result.errorMessage = "can not open '" + path + "'";
    return result;
  }
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<uint64_t>(size) > job.maxBytes) {
    result.errorMessage = "'" + path + "' is longer than " + std::to_string(job.maxBytes) + " bytes";
    return result;
  }
  std::string bytes(static_cast<size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), size)) {
    result.errorMessage = "can not read '" + path + "'";
    return result;
  }
  result.success = true;
  result.bytes = std::move(bytes);
  return result;
}

}  // namespace fw
