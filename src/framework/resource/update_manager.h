// Brings the resource packs up to date from the update server, and checks the packs that are there.
// Two folders hold packs: the read-only one that came with the game (the build's packs and its
// version list) and the read-write one in the data folder, where updates go. The local version list
// is whichever of the two has the higher internal resource version.
//
// Nothing that is downloaded is trusted: every file is checked against the length and hash code
// that the verified version list (or, for the list itself, the version file) gives before it
// replaces anything; names are plain file names only (IsPlainFileName); each download has a time
// limit and may not be longer than the compressed length it should have. A file is written to a
// temporary file in the read-write folder and renamed into place.
//
// A downloaded version list must carry a valid Ed25519 signature by the update key
// (SetVersionListPublicKey; fw::VerifyVersionList) and give every pack its SHA-256 digest, which
// each downloaded pack must match: the CRC-32 hash codes only catch damage, not forgery. Without a
// key set, no downloaded list is accepted. A signed list must also follow the local one
// (fw::FollowsInstalled): the installed version only rises, so an old signed list can not be replayed.
//
// The steps complete asynchronously: downloads through the web request manager, the local checks
// on the next Update(); every callback runs on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/resource/pack_version_list.h"
#include "framework/resource/version_info.h"
#include "framework/resource/version_list_succession.h"

namespace fw {

class WebRequestManager;

enum class CheckVersionListResult { Updated, NeedUpdate };
std::string_view CheckVersionListResultName(CheckVersionListResult result);

struct CheckResourcesResult {
  int removedCount = 0;  // read-write copies dropped: stale (the read-only one is current) or unlisted
  int updateCount = 0;   // packs with no current local copy
  int64_t updateTotalLength = 0;
  int64_t updateTotalZipLength = 0;
};

class UpdateManager {
 public:
  static constexpr float kDefaultDownloadTimeoutSeconds = 60.0f;

  // `web` may be null when no update is ever asked for (package mode).
  UpdateManager(WebRequestManager* web, std::string readOnlyPath, std::string readWritePath);

  const std::string& ReadOnlyPath() const { return readOnlyPath_; }
  const std::string& ReadWritePath() const { return readWritePath_; }
  const std::string& UpdatePrefixUri() const { return updatePrefixUri_; }
  void SetUpdatePrefixUri(std::string uri) { updatePrefixUri_ = std::move(uri); }
  float DownloadTimeout() const { return downloadTimeoutSeconds_; }
  void SetDownloadTimeout(float seconds) { downloadTimeoutSeconds_ = seconds; }
  // The raw 32-byte Ed25519 public key of the update key.
  void SetVersionListPublicKey(std::string publicKey) { publicKey_ = std::move(publicKey); }

  // The local version list (none when neither folder holds a readable one).
  std::optional<PackVersionList> LocalVersionList() const;

  // Package mode: checks the read-only packs against their version list; a damaged or missing pack
  // is logged as an error. `complete` follows on the next Update().
  void InitResources(std::function<void()> complete);

  // Whether the local version list is the one of `latestInternalResourceVersion`.
  CheckVersionListResult CheckVersionList(int32_t latestInternalResourceVersion) const;
  // Downloads "<prefix>/version_list.json.zip", verifies it against `info` and stores it in the
  // read-write folder. A list older than the local one, or of its version with other content, is
  // refused (`failure`); the local one itself counts as success and is not written again.
  void UpdateVersionList(const VersionInfo& info, std::function<void()> success,
                         std::function<void(const std::string& errorMessage)> failure);

  // Compares the packs in the local version list with the local copies (length and hash code of the
  // files themselves), drops stale read-write copies and notes which packs need a download.
  void CheckResources(std::function<void(const CheckResourcesResult&)> complete);
  // Downloads every pack the last CheckResources found out of date; `complete(true)` when all of
  // them were replaced. A pack that fails keeps its old copy.
  void UpdateResources(std::function<void(bool result)> complete);

  void Update();
  // Drops every download still waiting and every step not yet run; none of their callbacks follow.
  // Files already replaced stay.
  void CancelDownloads();

 private:
  struct FileState {
    bool exists = false;
    bool current = false;
  };
  static FileState Inspect(const std::string& path, const PackVersionInfo& pack);
  void Later(std::function<void()> step) { due_.push_back(std::move(step)); }
  VersionListSuccession Succession(const PackVersionList& downloaded, std::string& why) const;
  void RunCheckResources(const std::function<void(const CheckResourcesResult&)>& complete);
  void OnPackDownloaded(const PackVersionInfo& pack, bool ok, const std::string& bytes, const std::string& error);

  WebRequestManager* web_;
  std::string readOnlyPath_;
  std::string readWritePath_;
  std::string updatePrefixUri_;
  float downloadTimeoutSeconds_ = kDefaultDownloadTimeoutSeconds;
  std::string publicKey_;
  std::vector<PackVersionInfo> toUpdate_;
  int updatesLeft_ = 0;
  bool updatesFailed_ = false;
  std::function<void(bool)> updateComplete_;
  std::vector<std::function<void()>> due_;
  std::vector<int> requests_;  // serial ids of the downloads started (some may be done)
  // Download callbacks hold it weakly, so a request that finishes after this manager is gone does nothing.
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace fw
