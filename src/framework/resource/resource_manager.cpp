/*
 * Turns asset names into bytes, either from loose files under a list of roots or from packs, where
 * a downloaded pack takes the place of the shipped one. LoadAsset only queues a request; Update
 * empties the queue, and Complete does the read and calls the matching callback. PackReaderFor
 * chooses the pack folder and deletes a downloaded pack that does not open, so even a const call
 * such as AssetExists can change the disk. Package mode means that packs_ is set, and this is
 * looked up when a read completes, not when it is queued.
 */
#include "framework/resource/resource_manager.h"

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "framework/resource/asset_path.h"

namespace fw {

ResourceManager::ResourceManager(std::string assetsRoot)
    : assetsRoot_(std::move(assetsRoot)), helper_(std::make_unique<DefaultLoadResourceAgentHelper>()) {}

void ResourceManager::SetLoadResourceAgentHelper(std::unique_ptr<LoadResourceAgentHelper> helper) {
  // helper_ is never left null here or by the constructor, which is why the reads below use it
  // without a check.
  helper_ = helper ? std::move(helper) : std::make_unique<DefaultLoadResourceAgentHelper>();
}

void ResourceManager::UsePacks(std::string packFolder) { packs_ = std::make_unique<PackReader>(std::move(packFolder)); }

void ResourceManager::UseUpdatedPacks(std::string folder) {
  // The copy has to come before the next line moves `folder` away.
  updatedPackFolder_ = folder;
  updatedPacks_ = std::make_unique<PackReader>(std::move(folder));
}

void ResourceManager::ReloadPacks() {
  if (packs_) packs_->Clear();
  if (updatedPacks_) updatedPacks_->Clear();
}

// Gives null only outside package mode, so a caller that has tested packs_ can use the result
// directly.
PackReader* ResourceManager::PackReaderFor(const std::string& relative) const {
  if (!packs_) return nullptr;
  std::error_code ec;
  if (updatedPacks_ && std::filesystem::is_regular_file(updatedPacks_->PackPath(relative), ec)) {
    DropUnreadableUpdate(relative);
    // Looks for the file again because the call above deletes a pack that does not open; the
    // shipped pack is then chosen.
    if (std::filesystem::is_regular_file(updatedPacks_->PackPath(relative), ec)) return updatedPacks_.get();
  }
  return packs_.get();
}

void ResourceManager::DropUnreadableUpdate(const std::string& relative) const {
  std::string error;
  if (updatedPacks_->OpensPackOf(relative, *helper_, error)) return;
  DropUpdate(relative, error);
}

void ResourceManager::DropUpdate(const std::string& relative, const std::string& reason) const {
  const std::string path = updatedPacks_->PackPath(relative);
  std::error_code ec;
  std::filesystem::remove(path, ec);
  // The open copy of the deleted pack must not be read again.
  updatedPacks_->Clear();
  eng::Log::Error("The downloaded pack '{}' is unusable ({}); it is deleted and the game's own pack is read.", path,
                  reason);
}

std::string ResourceManager::FullPath(std::string_view assetName) const {
  std::string relative;
  std::string error;
  if (!AssetRelativePath(assetName, relative, error)) {
    eng::Log::Error("{}", error);
    return {};
  }
  return ResolvePath(relative);
}

std::string ResourceManager::ResolvePath(const std::string& relative) const {
  const std::string primary = (std::filesystem::path(assetsRoot_) / relative).string();
  std::error_code ec;
  // Without fallback roots the disk is not touched here. A file that no root holds also gets the
  // primary path, so the later read error names the assets root.
  if (fallbackRoots_.empty() || std::filesystem::is_regular_file(primary, ec)) return primary;
  for (const std::string& root : fallbackRoots_) {
    std::string candidate = (std::filesystem::path(root) / relative).string();
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return primary;
}

void ResourceManager::LoadAsset(std::string assetName, LoadAssetCallbacks callbacks, const void* userData) {
  Pending p{std::move(assetName), std::move(callbacks), userData, std::chrono::steady_clock::now(), {}};
  std::string relative;
  // `assetName` was moved into `p`, so the name is taken from there. A refused name is queued too,
  // with its reason, for Complete to report.
  if (!AssetRelativePath(p.assetName, relative, p.refusal)) eng::Log::Error("{}", p.refusal);
  pending_.push_back(std::move(p));
}

bool ResourceManager::AssetExists(std::string_view assetName) const {
  if (packs_) {
    std::string relative;
    std::string error;
    if (!AssetRelativePath(assetName, relative, error)) {
      eng::Log::Error("{}", error);
      return false;
    }
    return PackReaderFor(relative)->Contains(relative, *helper_);
  }
  const std::string path = FullPath(assetName);
  if (path.empty()) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

void ResourceManager::Update() {
  std::vector<Pending> due;
  // A callback may call LoadAsset, which appends to pending_; taking the queue out first keeps
  // this loop's references valid.
  due.swap(pending_);
  for (Pending& p : due) Complete(p);
}

void ResourceManager::Complete(Pending& p) {
  std::string error = p.refusal;
  std::string bytes;
  if (error.empty()) {
    std::string relative;
    AssetRelativePath(p.assetName, relative, error);
    if (packs_) {
      PackReader* reader = PackReaderFor(relative);
      if (reader->Read(relative, *helper_, bytes, error)) {
        error.clear();
      } else if (reader == updatedPacks_.get()) {
        // A download that opens but does not give the asset (a damaged entry, a missing one) would
        // fail every retry the same way; the game's own pack may hold it whole.
        DropUpdate(relative, error);
        if (packs_->Read(relative, *helper_, bytes, error)) error.clear();
      }
    } else if (const std::string path = ResolvePath(relative); !helper_->ReadFile(path, bytes, error)) {
      if (error.empty()) error = "Can not read file '" + path + "'.";
    } else {
      // Below, an empty `error` is what marks success, so text left over from a read that worked
      // is dropped.
      error.clear();
    }
  }
  if (!error.empty()) {
    if (p.callbacks.failure) p.callbacks.failure(p.assetName, error, p.userData);
    return;
  }
  if (p.callbacks.success) {
    // Includes the wait in the queue: started at 2.0 s and completed at 2.5 s gives 0.5.
    const float duration = std::chrono::duration<float>(std::chrono::steady_clock::now() - p.started).count();
    p.callbacks.success(p.assetName, bytes, duration, p.userData);
  }
}

}  // namespace fw
