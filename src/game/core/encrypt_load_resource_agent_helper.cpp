#include "game/core/encrypt_load_resource_agent_helper.h"

#include "engine/core/log.h"
#include "game/core/utility_ext_resource.h"

namespace game {

bool EncryptLoadResourceAgentHelper::ReadFile(const std::string& fullPath, std::string& bytes, std::string& error) {
  fileFullPath_ = fullPath;
  std::string stored;
  if (!fileReader_.ReadFile(fullPath, stored, error)) {
    eng::Log::Error("{}", error);
    return false;
  }
  if (!Const::IsEncrypt) {
    bytes = std::move(stored);
    return true;
  }
  if (stored.size() < UtilityExt::Resource::kScrambledLength) {
    error = "Pack '" + fullPath + "' is " + std::to_string(stored.size()) + " bytes long, shorter than its " +
            std::to_string(UtilityExt::Resource::kScrambledLength) + " scrambled bytes.";
    eng::Log::Error("{}", error);
    return false;
  }
  bytes = UtilityExt::Resource::Descramble(stored, key_);
  return true;
}

}  // namespace game
