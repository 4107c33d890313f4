// Shared pieces of the data service tests: a throw-away assets folder and a recorder of load events.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/event/event_manager.h"

namespace data_test {

// A fresh folder used as the assets root; files are written under it by their asset-relative path.
class TempAssets {
 public:
  TempAssets() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() / ("orerush_data_" + std::to_string(::getpid()) + "_" +
                                                      info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  ~TempAssets() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  std::string Root() const { return root_.string(); }
  // `relative` is the part after "Assets/MainGame/".
  void Write(const std::string& relative, const std::string& content) const {
    const auto path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }

 private:
  std::filesystem::path root_;
};

// Records the success and failure events of one kind of load. `AssetOf` reads the asset name.
template <typename Success, typename Failure>
class LoadEventRecorder {
 public:
  struct Seen {
    std::string asset;
    const void* userData;
    std::string error;
  };

  template <typename SuccessAsset, typename FailureAsset>
  LoadEventRecorder(fw::EventManager& events, SuccessAsset successAsset, FailureAsset failureAsset)
      : events_(events) {
    tokens_.push_back(
        events.Subscribe(Success::EventId(), [this, successAsset](const void*, fw::GameEventArgs& e) {
          auto& s = static_cast<Success&>(e);
          successes.push_back({(s.*successAsset)(), s.UserData(), {}});
        }));
    tokens_.push_back(
        events.Subscribe(Failure::EventId(), [this, failureAsset](const void*, fw::GameEventArgs& e) {
          auto& f = static_cast<Failure&>(e);
          failures.push_back({(f.*failureAsset)(), f.UserData(), f.ErrorMessage()});
        }));
  }
  ~LoadEventRecorder() {
    for (int t : tokens_) events_.Unsubscribe(t);
  }

  size_t Total() const { return successes.size() + failures.size(); }

  std::vector<Seen> successes;
  std::vector<Seen> failures;

 private:
  fw::EventManager& events_;
  std::vector<int> tokens_;
};

}  // namespace data_test
