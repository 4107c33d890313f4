// Reads that a service starts through the resource manager and finishes in its own Update():
// the results wait here until the service takes them. Results that arrive after the queue is
// gone are dropped.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/resource/resource_manager.h"

namespace fw {

class AssetReadQueue {
 public:
  struct Result {
    int serial = 0;  // the number Read() returned
    std::string assetName;
    bool success = false;
    std::string data;  // the bytes on success, the error message on failure
    const void* userData = nullptr;
    std::chrono::steady_clock::time_point started;

    // Seconds since the read was started.
    float Elapsed() const;
  };

  explicit AssetReadQueue(ResourceManager& resources);
  AssetReadQueue(const AssetReadQueue&) = delete;
  AssetReadQueue& operator=(const AssetReadQueue&) = delete;

  // Answers a number, unique within this queue, that the read's result carries.
  int Read(std::string assetName, const void* userData);
  // The reads completed so far, in completion order.
  std::vector<Result> TakeCompleted();

 private:
  ResourceManager& resources_;
  std::shared_ptr<std::vector<Result>> completed_;
  int nextSerial_ = 1;
};

}  // namespace fw
