// A bare world with the framework's base component (which drives the framework update), a settings
// store and a configuration over a throw-away data folder, and an ADComponent whose ads network and
// host activity are fakes the test controls.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "framework/base/base_component.h"
#include "framework/base/game_entry.h"
#include "framework/config/config_manager.h"
#include "framework/event/event_manager.h"
#include "framework/resource/resource_manager.h"
#include "framework/setting/setting_manager.h"
#include "game/ads/ad_component.h"
#include "game/core/gf.h"

namespace ads_test {

// Records what the component asks of the ads network and answers from flags the test sets. A load
// makes nothing ready by itself, so a test decides when, or whether, an ad arrives.
class FakeAds final : public game::AdsProvider {
 public:
  void Init() override { ++inits; }
  void Load(game::ADType type) override { loads.push_back(type); }
  bool IsReady(game::ADType type) const override { return type == game::ADType::VideoAd ? videoReady : interReady; }
  void Show(game::ADType type) override { shows.push_back(type); }

  int inits = 0;
  bool interReady = false;
  bool videoReady = false;
  std::vector<game::ADType> loads;
  std::vector<game::ADType> shows;
};

class FakeActivity final : public game::HostActivity {
 public:
  bool ShowToast(std::string_view text, int milliseconds) override {
    toasts.emplace_back(text);
    toastMilliseconds = milliseconds;
    return true;
  }
  bool MoveTaskToBack() override {
    // Counted even when the answer is false, so a test can tell a refused attempt from none.
    ++movedToBack;
    return canMoveToBack;
  }

  std::vector<std::string> toasts;
  int toastMilliseconds = 0;
  int movedToBack = 0;
  bool canMoveToBack = true;
};

class AdFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.05f;

  AdFixture() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id, suite and test name together keep tests running in parallel processes out of
    // each other's folders.
    folder_ = std::filesystem::temp_directory_path() /
              ("orerush_ads_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    fw::FrameworkContext context;
    context.world = &world;
    context.dataDir = folder_.string();
    fw::GameEntry::SetContext(context);
    settings = std::make_unique<fw::SettingManager>((folder_ / "settings.db").string());
    game::GF::Setting = settings.get();
    game::GF::Config = &config;
    SetConfig(10, "0.3");
    world.CreateNode("Base")->AddComponent<fw::BaseComponent>();
  }
  // The nodes go first because `world` is declared before the settings and configuration and would
  // otherwise be destroyed after them, leaving components alive past the objects game::GF points
  // to.
  ~AdFixture() override {
    while (world.RootCount() > 0) world.DestroyImmediate(world.Root(0));
    game::GF::ResetRegistry();
    fw::GameEntry::TakeShutdownRequest();
    fw::GameEntry::SetContext({});
    // The store's file lies in the folder removed below, so the store goes first.
    settings.reset();
    // The error-code overload reports a file system failure instead of throwing, which would end
    // the program inside a destructor.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  void SetConfig(int trigger, const std::string& ratio) {
    // Clearing first lets a test call this again with other limits: the four entries are replaced,
    // not added to.
    config.RemoveAllConfigs();
    config.AddConfig("FBAD_LIMIT_TRIGGER", std::to_string(trigger));
    config.AddConfig("FBAD_LIMIT_RATIO", ratio);
    config.AddConfig("FEEDBACK_EMAIL", "support@orerush.example");
    config.AddConfig("POLICY_ANDROID", "https://orerush.example/privacy");
  }

  // The component with fake ads and, when `withActivity`, a fake host activity; started by one frame.
  game::ADComponent& StartAds(bool withActivity = true) {
    ad = world.CreateNode("AD")->AddComponent<game::ADComponent>();
    auto fakeAds = std::make_unique<FakeAds>();
    // The component takes ownership below; this plain pointer stays for the test to steer the
    // fake, and is good only while the component keeps it.
    ads = fakeAds.get();
    ad->SetServices(nullptr, nullptr, nullptr, std::move(fakeAds));
    if (withActivity) {
      auto fakeActivity = std::make_unique<FakeActivity>();
      activity = fakeActivity.get();
      ad->SetActivity(std::move(fakeActivity));
    }
    game::GF::AD = ad;
    Frame();
    return *ad;
  }

  void Frame(float seconds = kFrame) { world.Step(seconds); }
  void RunFor(float seconds) {
    // Rounds up to whole frames: 0.12 s gives three. The small allowance keeps rounding in the sum
    // from adding a frame, so 0.2 s gives four.
    for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) Frame();
  }

  std::vector<std::string> AnalyticsLines() const {
    std::ifstream in(folder_ / "analytics.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::filesystem::path folder_;
  eng::World world;
  fw::EventManager events;
  fw::ResourceManager resources{"."};
  // Built from references to `events` and `resources`, so it is declared after them.
  fw::ConfigManager config{events, resources};
  std::unique_ptr<fw::SettingManager> settings;
  game::ADComponent* ad = nullptr;
  FakeAds* ads = nullptr;
  FakeActivity* activity = nullptr;
};

}  // namespace ads_test
