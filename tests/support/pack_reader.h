// Reading packs back the way the game does in package mode: the resource manager over a pack
// folder, and over a folder of downloaded packs where one is given, each pack descrambled by the
// game's helper. Header-only: it is for programs that link the game.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "framework/resource/resource_manager.h"
#include "game/core/encrypt_load_resource_agent_helper.h"

namespace testing_support {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ReadBack {
  bool ok = false;
  std::string data;  // the bytes, or the error
};

// Reads every name through a package-mode resource manager over `packFolder`, which the downloads
// in `updatedFolder` (when not empty) stand in front of.
class PackageReader {
 public:
  explicit PackageReader(const std::string& packFolder, const std::string& updatedFolder = "")
      : resources_(std::string()) {
    resources_.SetLoadResourceAgentHelper(std::make_unique<game::EncryptLoadResourceAgentHelper>());
    resources_.UsePacks(packFolder);
    if (!updatedFolder.empty()) resources_.UseUpdatedPacks(updatedFolder);
  }
  ReadBack Read(const std::string& relative) {
    ReadBack result;
    fw::LoadAssetCallbacks callbacks;
    callbacks.success = [&result](const std::string&, const std::string& bytes, float, const void*) {
      result = {true, bytes};
    };
    callbacks.failure = [&result](const std::string&, const std::string& error, const void*) {
      result = {false, error};
    };
    resources_.LoadAsset("Assets/MainGame/" + relative, std::move(callbacks));
    resources_.Update();
    return result;
  }

 private:
  fw::ResourceManager resources_;
};

}  // namespace testing_support
