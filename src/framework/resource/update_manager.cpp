/*
 * Drives an update in stages that share one object: a version list is downloaded and stored, the
 * local pack files are compared with the list on disk, and those out of date are fetched. A new
 * list counts only for a CheckResources that runs after it was stored, and that check fills
 * toUpdate_, which UpdateResources empties. Local work waits in due_ until Update runs it, while
 * download callbacks first test lifetime_. Pack results meet in updatesLeft_ and updatesFailed_,
 * so one completion call covers the whole batch.
 */
#include "framework/resource/update_manager.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include "engine/core/log.h"
#include "framework/resource/pack_hash.h"
#include "framework/resource/pack_layout.h"
#include "framework/resource/update_download_check.h"
#include "framework/resource/update_file_name.h"
#include "framework/resource/update_signature.h"
#include "framework/resource/version_list_succession.h"
#include "framework/web_request/web_request_manager.h"
#include "framework/web_request/web_request_uri.h"

namespace fw {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCompressedSuffix = ".zip";
// A version list is a few hundred bytes per pack; anything near this is not one.
constexpr int32_t kMaxVersionListLength = 1 << 20;

bool ReadWholeFile(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// A list whose every pack name is plain, or none.
std::optional<PackVersionList> ReadVersionList(const fs::path& path) {
  std::error_code ec;
  // A list that is not there is an ordinary case and gives none without a log line; one that is
  // there but can not be read or parsed is logged below.
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::string text;
  std::string error;
  PackVersionList list;
  if (!ReadWholeFile(path, text) || !PackVersionList::Parse(text, list, error)) {
    eng::Log::Warning("The version list '{}' can not be read: {}", path.string(),
                      error.empty() ? "read failed" : error);
    return std::nullopt;
  }
  for (const PackVersionInfo& pack : list.packs) {
    if (!IsPlainFileName(PackFileName(pack.name))) {
      eng::Log::Error("The version list '{}' names the pack '{}', which is not a plain file name.", path.string(),
                      pack.name);
      return std::nullopt;
    }
  }
  return list;
}

// Runs before the list is stored, so UpdateVersionList does not write a list that ReadVersionList
// would refuse for its pack names. The version must match too: storing a list of version 6 under a
// version file of 7 would leave CheckVersionList answering NeedUpdate.
bool ValidateDownloadedList(const PackVersionList& list, const VersionInfo& info, std::string& error) {
  if (list.internalResourceVersion != info.InternalResourceVersion) {
    error = "the version list is of internal resource version " + std::to_string(list.internalResourceVersion) +
            ", the version file of " + std::to_string(info.InternalResourceVersion);
    return false;
  }
  for (const PackVersionInfo& pack : list.packs) {
    if (!IsPlainFileName(PackFileName(pack.name))) {
      error = "the version list names the pack '" + pack.name + "', which is not a plain file name";
      return false;
    }
    if (pack.length < 0 || pack.zipLength < 0) {
      error = "the version list gives the pack '" + pack.name + "' a negative length";
      return false;
    }
    if (pack.sha256.size() != 64) {
      error = "the version list gives the pack '" + pack.name + "' no SHA-256 digest";
      return false;
    }
  }
  return true;
}

}  // namespace

std::string_view CheckVersionListResultName(CheckVersionListResult result) {
  return result == CheckVersionListResult::Updated ? "Updated" : "NeedUpdate";
}

UpdateManager::UpdateManager(WebRequestManager* web, std::string readOnlyPath, std::string readWritePath)
    : web_(web), readOnlyPath_(std::move(readOnlyPath)), readWritePath_(std::move(readWritePath)) {}

// Reads both files on each call, so a list just stored by UpdateVersionList counts at once. With
// version 7 in the read-only folder and 5 in the read-write one the result is 7; at equal versions
// the read-write list wins.
std::optional<PackVersionList> UpdateManager::LocalVersionList() const {
  const std::string listName(kVersionListFileName);
  std::optional<PackVersionList> readOnly = ReadVersionList(fs::path(readOnlyPath_) / listName);
  std::optional<PackVersionList> readWrite = ReadVersionList(fs::path(readWritePath_) / listName);
  if (!readWrite) return readOnly;
  if (!readOnly) return readWrite;
  // A newer game install brings a newer read-only list than the one an older update stored.
  return readOnly->internalResourceVersion > readWrite->internalResourceVersion ? readOnly : readWrite;
}

UpdateManager::FileState UpdateManager::Inspect(const std::string& path, const PackVersionInfo& pack) {
  FileState state;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return state;
  state.exists = true;
  const auto size = fs::file_size(path, ec);
  if (ec || pack.length < 0 || size != static_cast<uintmax_t>(pack.length)) return state;
  std::string bytes;
  state.current = ReadWholeFile(path, bytes) && PackHashCode(bytes) == pack.hashCode;
  return state;
}

// This only reports: bad packs are logged, nothing is queued for download, and complete runs
// whatever was found.
void UpdateManager::InitResources(std::function<void()> complete) {
  Later([this, complete = std::move(complete)] {
    const std::optional<PackVersionList> list =
        ReadVersionList(fs::path(readOnlyPath_) / std::string(kVersionListFileName));
    if (!list) {
      eng::Log::Error("The packs in '{}' have no readable version list; they are used unchecked.", readOnlyPath_);
    } else {
      for (const PackVersionInfo& pack : list->packs) {
        const std::string path = (fs::path(readOnlyPath_) / PackFileName(pack.name)).string();
        const FileState state = Inspect(path, pack);
        if (!state.current) {
          eng::Log::Error("The pack '{}' is {}.", path,
                          state.exists ? "damaged (length or hash code differ)" : "missing");
        }
      }
    }
    if (complete) complete();
  });
}

// The test is equality, not order: a local version 9 against a latest of 8 also gives NeedUpdate,
// and UpdateVersionList then refuses the older list.
CheckVersionListResult UpdateManager::CheckVersionList(int32_t latestInternalResourceVersion) const {
  const std::optional<PackVersionList> local = LocalVersionList();
  return local && local->internalResourceVersion == latestInternalResourceVersion ? CheckVersionListResult::Updated
                                                                                  : CheckVersionListResult::NeedUpdate;
}

void UpdateManager::UpdateVersionList(const VersionInfo& info, std::function<void()> success,
                                      std::function<void(const std::string&)> failure) {
  const auto fail = [failure](const std::string& error) {
    eng::Log::Error("The version list is not updated: {}", error);
    if (failure) failure(error);
  };
  if (!web_) {
    Later([fail] { fail("there is no web request service"); });
    return;
  }
  // The cap of 1048576 bytes bounds the memory for the unpacked list, because ExtractVerifiedFile
  // compares the entry with this length before it inflates.
  if (info.VersionListZipLength <= 0 || info.VersionListLength > kMaxVersionListLength) {
    Later([fail] { fail("the version file gives implausible version list lengths"); });
    return;
  }
  const std::string listName(kVersionListFileName);
  ExpectedFile expected{listName, info.VersionListLength, info.VersionListHashCode, info.VersionListZipLength,
                        info.VersionListZipHashCode};
  WebRequestOptions options;
  options.timeoutSeconds = downloadTimeoutSeconds_;
  options.maxBytes = static_cast<size_t>(info.VersionListZipLength);
  std::weak_ptr<int> alive = lifetime_;
  requests_.push_back(web_->AddWebRequest(
      JoinUri(updatePrefixUri_, listName + std::string(kCompressedSuffix)), this,
      [this, alive, expected, info, success, fail](const WebRequestResult& result) {
        // This must come before any use of a member: the manager may be gone or its downloads
        // cancelled, and both expire this pointer.
        if (alive.expired()) return;
        std::string error;
        std::string text;
        PackVersionList list;
        // Each branch relies on the ones before it having passed: the text is parsed only once its
        // signature holds, and the stored file is replaced only after the succession test. One
        // branch runs, so success and failure are never both called.
        if (!result.success) {
          fail("the download failed: " + result.errorMessage);
        } else if (!ExtractVerifiedFile(result.bytes, expected, text, error)) {
          fail(error);
        } else if (!VerifyVersionList(text, info.VersionListSignature, publicKey_, error)) {
          fail("the downloaded version list is refused: " + error);
        } else if (!PackVersionList::Parse(text, list, error) || !ValidateDownloadedList(list, info, error)) {
          fail(error);
        } else if (const VersionListSuccession order = Succession(list, error);
                   order == VersionListSuccession::Refused) {
          fail("the downloaded version list is refused, the installed one stays: " + error);
        } else if (order == VersionListSuccession::Same) {
          eng::Log::Info("The downloaded version list is the installed one, {}; nothing new.",
                         DescribeVersionList(list));
          if (success) success();
        } else if (!ReplaceFileSafely(readWritePath_, expected.name, text, error)) {
          fail(error);
        } else if (success) {
          success();
        }
      },
      options));
}

VersionListSuccession UpdateManager::Succession(const PackVersionList& downloaded, std::string& why) const {
  const std::optional<PackVersionList> installed = LocalVersionList();
  return installed ? FollowsInstalled(downloaded, *installed, why) : VersionListSuccession::Newer;
}

void UpdateManager::CheckResources(std::function<void(const CheckResourcesResult&)> complete) {
  Later([this, complete = std::move(complete)] { RunCheckResources(complete); });
}

// Each listed pack ends in one of three ways: its read-write copy is current and kept, the
// read-only copy is current and a differing read-write one is dropped, or it joins toUpdate_. That
// queue is cleared at the start, so a repeated check does not queue a pack twice.
void UpdateManager::RunCheckResources(const std::function<void(const CheckResourcesResult&)>& complete) {
  CheckResourcesResult result;
  toUpdate_.clear();
  const std::optional<PackVersionList> list = LocalVersionList();
  if (!list) eng::Log::Error("There is no readable version list; no pack can be checked.");
  std::set<std::string> listed;
  std::error_code ec;
  for (const PackVersionInfo& pack : list ? list->packs : std::vector<PackVersionInfo>{}) {
    const std::string fileName = PackFileName(pack.name);
    listed.insert(fileName);
    const std::string readWrite = (fs::path(readWritePath_) / fileName).string();
    const FileState updated = Inspect(readWrite, pack);
    if (updated.current) continue;
    if (Inspect((fs::path(readOnlyPath_) / fileName).string(), pack).current) {
      // The copy that came with the game is current: an older download must not shadow it.
      if (updated.exists && fs::remove(readWrite, ec)) ++result.removedCount;
      continue;
    }
    // A stale read-write copy stays on disk until its replacement is renamed over it, so a failed
    // download does not lose it.
    toUpdate_.push_back(pack);
    ++result.updateCount;
    result.updateTotalLength += pack.length;
    result.updateTotalZipLength += pack.zipLength;
  }
  // Packs the list no longer has, and what an interrupted update left behind.
  for (auto it = fs::directory_iterator(readWritePath_, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string file = it->path().filename().string();
    const bool unlistedPack = file.ends_with(kPackExtension) && !listed.contains(file);
    if ((unlistedPack || file.ends_with(kDownloadSuffix)) && it->is_regular_file()) {
      // ec belongs to the iteration, so the removal has its own error code, and a file that can
      // not be removed is merely left uncounted. Leftover temporary files are removed without
      // being counted.
      std::error_code removeError;
      if (fs::remove(it->path(), removeError) && unlistedPack) ++result.removedCount;
    }
  }
  if (complete) complete(result);
}

// The whole batch is counted before the first request starts, so updatesLeft_ reaches 0 only at
// the last answer. toUpdate_ is emptied at the end, so another call without a new CheckResources
// has nothing to fetch and reports true.
void UpdateManager::UpdateResources(std::function<void(bool)> complete) {
  updateComplete_ = std::move(complete);
  updatesFailed_ = false;
  updatesLeft_ = static_cast<int>(toUpdate_.size());
  if (!web_ && updatesLeft_ > 0) {
    eng::Log::Error("The packs are not updated: there is no web request service.");
    updatesLeft_ = 0;
    updatesFailed_ = true;
  }
  if (updatesLeft_ == 0) {
    Later([this] {
      if (updateComplete_) updateComplete_(!updatesFailed_);
    });
    return;
  }
  std::weak_ptr<int> alive = lifetime_;
  for (const PackVersionInfo& pack : toUpdate_) {
    WebRequestOptions options;
    options.timeoutSeconds = downloadTimeoutSeconds_;
    // The cast would turn a negative length into a huge limit; with max, -5 gives 1.
    options.maxBytes = static_cast<size_t>(std::max(pack.zipLength, 1));
    requests_.push_back(web_->AddWebRequest(
        JoinUri(updatePrefixUri_, PackFileName(pack.name) + std::string(kCompressedSuffix)), this,
        [this, alive, pack](const WebRequestResult& result) {
          if (alive.expired()) return;
          OnPackDownloaded(pack, result.success, result.bytes, result.errorMessage);
        },
        options));
  }
  toUpdate_.clear();
}

// The error string doubles as the outcome: it starts empty for a completed download, and a failing
// step puts its reason there. The count goes down on failure as well, so with two packs and one
// failure it runs 2, 1, 0 and the completion gets false.
void UpdateManager::OnPackDownloaded(const PackVersionInfo& pack, bool ok, const std::string& bytes,
                                     const std::string& downloadError) {
  const std::string fileName = PackFileName(pack.name);
  std::string error = ok ? std::string() : "the download failed: " + downloadError;
  std::string content;
  if (ok && ExtractVerifiedFile(bytes, {fileName, pack.length, pack.hashCode, pack.zipLength, pack.zipHashCode},
                                content, error)) {
    // The digest is compared in memory before the write, so a pack that matches only the CRC-32
    // leaves the old copy in place.
    if (Sha256Hex(content) != pack.sha256) {
      error = "its SHA-256 digest is not the one the signed version list gives";
    } else {
      ReplaceFileSafely(readWritePath_, fileName, content, error);
    }
  }
  if (!error.empty()) {
    eng::Log::Error("The pack '{}' is not updated: {}", fileName, error);
    updatesFailed_ = true;
  } else {
    eng::Log::Info("The pack '{}' is updated.", fileName);
  }
  if (--updatesLeft_ == 0 && updateComplete_) updateComplete_(!updatesFailed_);
}

void UpdateManager::CancelDownloads() {
  if (web_) {
    for (int id : requests_) web_->RemoveWebRequest(id);
  }
  requests_.clear();
  due_.clear();
  toUpdate_.clear();
  updatesLeft_ = 0;
  updateComplete_ = nullptr;
  // A fresh object expires the weak pointers that earlier requests hold, so a callback that still
  // arrives returns at once; requests started afterwards hold the new one.
  lifetime_ = std::make_shared<int>(0);
}

// The queue is swapped out first because a step may call Later: what it adds waits for the next
// Update and does not disturb this loop.
void UpdateManager::Update() {
  std::vector<std::function<void()>> due;
  due.swap(due_);
  for (auto& step : due) step();
}

}  // namespace fw
