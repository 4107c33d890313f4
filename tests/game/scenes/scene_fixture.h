// Builds the game's real scene files (assets/Scene/) in a bare world, with the component types the
// launcher registers, the project's layers and a framework context over a throw-away data folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace scenes_test {

std::string AssetsRoot();

class SceneFixture : public ::testing::Test {
 protected:
  SceneFixture();
  ~SceneFixture() override;

  // Reads the scenes' assets from `root` instead of the source tree's; before Build.
  void UseAssets(const std::string& root);
  // The file's root node, or null (the file failed to build; the reason is in the log).
  eng::Node* Build(const std::string& sceneName);
  void Frame() { world->Step(1.0f / 60.0f); }
  // Log lines at warning level and above since the fixture was made, one per line.
  std::string Complaints() const;

  std::unique_ptr<eng::LogCapture> log = std::make_unique<eng::LogCapture>();
  std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
  std::filesystem::path folder;

 private:
  std::string assetsRoot_ = AssetsRoot();
};

}  // namespace scenes_test
