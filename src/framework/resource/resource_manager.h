// Reads assets by name. This is the dev-resources mode: "Assets/MainGame/<rest>" is the file
// <assets root>/<rest>. A read returns at once and completes on a later Update(), which calls the
// success or failure callback with the read's user data. Packed modes keep this interface and
// swap the read step (SetLoadResourceAgentHelper); package mode (UsePacks) reads the same names out
// of the packs in a folder instead, each pack read through that step.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/resource/load_resource_agent_helper.h"
#include "framework/resource/pack_reader.h"

namespace fw {

struct LoadAssetCallbacks {
  // `bytes` is the asset's whole content (text assets are UTF-8); `duration` in seconds since the call.
  std::function<void(const std::string& assetName, const std::string& bytes, float duration, const void* userData)>
      success;
  std::function<void(const std::string& assetName, const std::string& errorMessage, const void* userData)> failure;
};

class ResourceManager {
 public:
  explicit ResourceManager(std::string assetsRoot);
  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;

  const std::string& AssetsRoot() const { return assetsRoot_; }
  void SetAssetsRoot(std::string root) { assetsRoot_ = std::move(root); }
  // Folders searched, in order, for an asset the assets root does not hold (data the build makes,
  // such as the synthesised sounds).
  void AddFallbackRoot(std::string root) { fallbackRoots_.push_back(std::move(root)); }
  // Null puts the plain file read back.
  void SetLoadResourceAgentHelper(std::unique_ptr<LoadResourceAgentHelper> helper);

  // Package mode: every asset is read from the packs in `packFolder` (see pack_layout.h), and the
  // assets root and fallback roots are no longer read. The packs opened so far are dropped.
  void UsePacks(std::string packFolder);
  // Updatable mode: a pack file in `folder` (where updates are stored) is read in place of the one
  // in the UsePacks folder, pack by pack. Only used while packs are read. A downloaded pack that
  // can not be read or opened (its length and hash matched, but it is no archive) is deleted and
  // the game's own pack read instead, so that it does not break this start and every later one.
  void UseUpdatedPacks(std::string folder);
  const std::string& UpdatedPackFolder() const { return updatedPackFolder_; }
  // Forgets the open packs, so that the next reads see pack files an update has replaced.
  void ReloadPacks();
  // Back to reading files under the assets root.
  void UseFiles() {
    packs_.reset();
    updatedPacks_.reset();
  }
  bool ReadsPacks() const { return packs_ != nullptr; }

  // A name that leaves the assets folder is refused with an error at once; its failure callback
  // still comes on a later Update, like every other outcome.
  void LoadAsset(std::string assetName, LoadAssetCallbacks callbacks, const void* userData = nullptr);
  // In package mode: whether the asset's pack holds it (opening the pack if it is not open yet).
  bool AssetExists(std::string_view assetName) const;
  // Full path of an asset on disk (the first root that holds it, else the assets root's), or empty
  // (with the error logged) for a refused name.
  std::string FullPath(std::string_view assetName) const;

  size_t PendingCount() const { return pending_.size(); }
  // Completes the reads started before this call; reads started by their callbacks wait for the next.
  void Update();

 private:
  struct Pending {
    std::string assetName;
    LoadAssetCallbacks callbacks;
    const void* userData;
    std::chrono::steady_clock::time_point started;
    std::string refusal;  // set when the name was refused
  };
  void Complete(Pending& p);

  std::string ResolvePath(const std::string& relative) const;

  std::string assetsRoot_;
  std::vector<std::string> fallbackRoots_;
  std::unique_ptr<LoadResourceAgentHelper> helper_;
  PackReader* PackReaderFor(const std::string& relative) const;
  // Deletes the updated copy of the pack that holds `relative` when it does not open.
  void DropUnreadableUpdate(const std::string& relative) const;
  // Deletes the updated copy of the pack that holds `relative`, saying why.
  void DropUpdate(const std::string& relative, const std::string& reason) const;

  std::unique_ptr<PackReader> packs_;
  std::unique_ptr<PackReader> updatedPacks_;
  std::string updatedPackFolder_;
  std::vector<Pending> pending_;
};

}  // namespace fw
