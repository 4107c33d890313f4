// A bare world with a framework context over throw-away data and assets folders. The framework's
// registry is global, so every test starts and ends with it empty.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "framework/base/game_entry.h"

namespace components_test {

class FrameworkFixture : public ::testing::Test {
 protected:
  FrameworkFixture() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() /
              ("orerush_components_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "assets");
    NewWorld();
  }
  ~FrameworkFixture() override {
    world.reset();
    EXPECT_TRUE(fw::GameEntry::Components().empty()) << "a framework component outlived its world";
    fw::GameEntry::SetContext({});
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // A fresh world in the same folders, as a restart of the game would make.
  void NewWorld(fw::ResourceMode mode = fw::ResourceMode::DevResources) {
    world.reset();
    world = std::make_unique<eng::World>();
    fw::FrameworkContext context;
    context.world = world.get();
    context.dataDir = (folder_ / "data").string();
    context.assetsRoot = (folder_ / "assets").string();
    context.resourceMode = mode;
    fw::GameEntry::SetContext(context);
  }
  void WriteAsset(const std::string& relative, const std::string& text) const {
    const auto path = folder_ / "assets" / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string DataDir() const { return (folder_ / "data").string(); }
  void Frame(float seconds = 1.0f / 60.0f) { world->Step(seconds); }

  std::filesystem::path folder_;
  std::unique_ptr<eng::World> world;
};

}  // namespace components_test
