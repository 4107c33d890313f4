// The game's pack-reading step for the resource manager in package mode: reads the whole pack file
// and descrambles it in memory (UtilityExt::Resource) before the framework opens it as a zip.
// With Const::IsEncrypt false it reads the file as it is.
#pragma once

#include <string>

#include "framework/resource/load_resource_agent_helper.h"
#include "game/core/const.h"

namespace game {

class EncryptLoadResourceAgentHelper final : public fw::LoadResourceAgentHelper {
 public:
  EncryptLoadResourceAgentHelper() = default;
  // Tests scramble with their own key; the game always uses Const::RES_KEY.
  explicit EncryptLoadResourceAgentHelper(std::string key) : key_(std::move(key)) {}

  // A scrambled pack shorter than the scrambled length can not be a pack the builder made: it is
  // refused with an error rather than half descrambled.
  bool ReadFile(const std::string& fullPath, std::string& bytes, std::string& error) override;

  // The file being read, or last read.
  const std::string& FileFullPath() const { return fileFullPath_; }

 private:
  std::string key_{Const::RES_KEY};
  std::string fileFullPath_;
  fw::DefaultLoadResourceAgentHelper fileReader_;
};

}  // namespace game
