/*
 * Opens the settings store on awake, saves pending changes from the frame update, and closes the
 * store on destroy.
 */
#include "framework/components/setting_component.h"

#include <filesystem>

#include "engine/core/log.h"
#include "framework/base/game_entry.h"

namespace fw {

void SettingComponent::Awake() {
  FrameworkComponent::Awake();
  const std::string& dataDir = GameEntry::Context().dataDir;
  if (dataDir.empty()) {
    eng::Log::Error("Settings are not kept: the framework has no data folder.");
    return;
  }
  // With an error code, a folder that can't be made is logged rather than thrown, and Open is
  // still tried.
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) eng::Log::Error("Can not create the data folder '{}': {}", dataDir, ec.message());
  manager_.Open((std::filesystem::path(dataDir) / kFileName).string());
}

void SettingComponent::OnDestroy() {
  manager_.Close();
  FrameworkComponent::OnDestroy();
}

void SettingComponent::OnFrameworkShutdown() { manager_.Save(); }

void SettingComponent::OnFrameworkUpdate(float /*elapseSeconds*/, float realElapseSeconds) {
  sinceSave_ += realElapseSeconds;
  if (!manager_.HasPendingChanges() || sinceSave_ < saveInterval_) return;
  // The timer restarts after a failed save too, so the retry wait counts from this attempt.
  sinceSave_ = 0.0f;
  saveInterval_ = manager_.Save() ? kAutoSaveSeconds : kAutoSaveRetrySeconds;
}

}  // namespace fw
