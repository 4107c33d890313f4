// Shared pieces of the data service tests: a throw-away assets folder and a recorder of load events.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/event/event_manager.h"
#include "support/temp_folder.h"

namespace data_test {

// A fresh folder used as the assets root; files are written under it by their asset-relative path.
using TempAssets = testing_support::TempFolder;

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
      : success_(events.Subscribe<Success>([this, successAsset](Success& s) {
          successes.push_back({(s.*successAsset)(), s.UserData(), {}});
        })),
        failure_(events.Subscribe<Failure>([this, failureAsset](Failure& f) {
          failures.push_back({(f.*failureAsset)(), f.UserData(), f.ErrorMessage()});
        })) {}

  size_t Total() const { return successes.size() + failures.size(); }

  std::vector<Seen> successes;
  std::vector<Seen> failures;

 private:
  fw::EventSubscription success_;
  fw::EventSubscription failure_;
};

}  // namespace data_test
