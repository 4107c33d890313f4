/*
 * Collects the outcome of asynchronous reads in a shared vector until the owner takes them. Read
 * gives each request a serial and two callbacks that append a Result; TakeCompleted empties the
 * vector.
 */
#include "framework/resource/asset_read_queue.h"

namespace fw {

float AssetReadQueue::Result::Elapsed() const {
  // Measured when called, so the time a result waited to be taken is included.
  return std::chrono::duration<float>(std::chrono::steady_clock::now() - started).count();
}

AssetReadQueue::AssetReadQueue(ResourceManager& resources)
    : resources_(resources), completed_(std::make_shared<std::vector<Result>>()) {}

int AssetReadQueue::Read(std::string assetName, const void* userData) {
  const int serial = nextSerial_++;
  const auto started = std::chrono::steady_clock::now();
  // The callbacks hold only a weak pointer, so they do not keep the vector alive; once the queue
  // is destroyed, lock() fails and the result is dropped.
  std::weak_ptr<std::vector<Result>> sink = completed_;
  LoadAssetCallbacks callbacks;
  callbacks.success = [sink, serial, started](const std::string& name, const std::string& bytes, float,
                                              const void* user) {
    if (auto out = sink.lock()) out->push_back({serial, name, true, bytes, user, started});
  };
  callbacks.failure = [sink, serial, started](const std::string& name, const std::string& error, const void* user) {
    if (auto out = sink.lock()) out->push_back({serial, name, false, error, user, started});
  };
  resources_.LoadAsset(std::move(assetName), std::move(callbacks), userData);
  return serial;
}

std::vector<AssetReadQueue::Result> AssetReadQueue::TakeCompleted() {
  std::vector<Result> out;
  // Swapping the contents keeps the same shared vector object, which the callbacks of pending
  // reads still point to.
  out.swap(*completed_);
  return out;
}

}  // namespace fw
