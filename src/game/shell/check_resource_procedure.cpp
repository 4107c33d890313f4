/*
 * Gets the resource packs ready and then hands over to PreloadProcedure. OnEnter chooses by
 * resource mode: plain files finish at once, package mode initialises the local packs, and
 * updatable mode requests a version file, whose answer leads on to the version list, the pack
 * check and the download. When the version file or the list cannot be had, ContinueWithLocalPacks
 * takes over. The routes meet in OnResourcesReady, which only sets initComplete; OnUpdate makes
 * the state change, and until then it drives the updater.
 */
#include "game/shell/check_resource_procedure.h"

#include <filesystem>

#include "engine/core/log.h"
#include "framework/base/game_entry.h"
#include "framework/event/event_manager.h"
#include "framework/resource/resource_manager.h"
#include "framework/resource/version_info.h"
#include "framework/web_request/web_request_component.h"
#include "framework/web_request/web_request_events.h"
#include "framework/web_request/web_request_uri.h"
#include "game/shell/const.h"
#include "game/shell/gf.h"
#include "game/shell/preload_procedure.h"

namespace game {
namespace {

// Built from Const::HotfixUrl on the first call and returned by reference, so the getter and the
// setter below work on one value that outlives the procedure.
std::string& HotfixUrlSetting() {
  static std::string url(Const::HotfixUrl);
  return url;
}

float& DownloadTimeoutSetting() {
  static float seconds = fw::UpdateManager::kDefaultDownloadTimeoutSeconds;
  return seconds;
}

// The version file is a few hundred bytes.
constexpr size_t kMaxVersionFileBytes = 64 * 1024;

}  // namespace

const std::string& CheckResourceProcedure::HotfixUrl() { return HotfixUrlSetting(); }
void CheckResourceProcedure::SetHotfixUrl(std::string url) { HotfixUrlSetting() = std::move(url); }
float CheckResourceProcedure::DownloadTimeout() { return DownloadTimeoutSetting(); }
// Zero, negative and NaN values are ignored and the earlier timeout stays. OnEnter hands the value
// to a new updater, so a change made later counts from the next entry.
void CheckResourceProcedure::SetDownloadTimeout(float seconds) {
  if (seconds > 0.0f) DownloadTimeoutSetting() = seconds;
}

void CheckResourceProcedure::OnEnter(fw::ProcedureOwner& procedureOwner) {
  ProcedureBase::OnEnter(procedureOwner);
  // A true left over from an earlier entry would make the first OnUpdate leave before anything was
  // checked.
  initComplete = false;
  versionRequestId = 0;
  const fw::FrameworkContext& context = fw::GameEntry::Context();
  auto* web = fw::GameEntry::GetComponent<fw::WebRequestComponent>();
  if (GF::Event) {
    // Subscribed before the request is added, so its answer cannot be missed. The lambdas capture
    // this, which is why the tokens are kept for OnLeave to release.
    subscriptions = {
        GF::Event->Subscribe(fw::WebRequestSuccessEventArgs::EventId(),
                             [this](const void*, fw::GameEventArgs& e) {
                               OnWebRequestSuccess(static_cast<fw::WebRequestSuccessEventArgs&>(e));
                             }),
        GF::Event->Subscribe(fw::WebRequestFailureEventArgs::EventId(),
                             [this](const void*, fw::GameEventArgs& e) {
                               OnWebRequestFailure(static_cast<fw::WebRequestFailureEventArgs&>(e));
                             }),
    };
  }
  if (context.resourceMode == fw::ResourceMode::DevResources) {
    // Assets are plain files; there are no packs to check.
    OnResourcesReady();
    return;
  }

  const bool updatable = context.resourceMode == fw::ResourceMode::Updatable;
  eng::Log::Info("CheckResource: {} mode, the game's packs are in '{}'.", updatable ? "updatable" : "package",
                 context.assetsRoot);
  // The updater and the resource component are given this same folder, so packs written by the one
  // are found by the other.
  const std::string updatedFolder = (std::filesystem::path(context.dataDir) / kUpdatedPackFolder).string();
  updater = std::make_unique<fw::UpdateManager>(web ? &web->Manager() : nullptr, context.assetsRoot, updatedFolder);
  updater->SetDownloadTimeout(DownloadTimeout());

  // Package mode needs no server: the procedure waits in OnUpdate until the updater reports that
  // the local packs are initialised.
  if (!updatable) {
    updater->InitResources([this] { OnResourcesReady(); });
    return;
  }

  eng::Log::Info("当前为热更新模式, Web请求最新版本号...");
  if (GF::Resource) {
    GF::Resource->UseUpdatedPacks(updatedFolder);
  } else {
    eng::Log::Error("CheckResource: there is no resource component; updated packs will not be read.");
  }
  updater->SetUpdatePrefixUri(fw::JoinUri(HotfixUrl(), kUpdateFolderName));
  // Without the web component no request can be sent, and without the event component its answer
  // would not be heard. Waiting would then never end, so the local packs are used.
  if (!web || !GF::Event) {
    eng::Log::Error("CheckResource: the web request and event components are needed to ask the update server.");
    ContinueWithLocalPacks();
    return;
  }
  fw::WebRequestOptions options;
  options.timeoutSeconds = kVersionRequestTimeoutSeconds;
  options.maxBytes = kMaxVersionFileBytes;
  // this goes along as user data and the serial id is kept; the two handlers use both to pick out
  // their own answer.
  versionRequestId = web->Manager().AddWebRequest(fw::JoinUri(HotfixUrl(), kVersionFileName), this, {}, options);
}

void CheckResourceProcedure::OnUpdate(fw::ProcedureOwner& procedureOwner, float elapseSeconds,
                                      float realElapseSeconds) {
  ProcedureBase::OnUpdate(procedureOwner, elapseSeconds, realElapseSeconds);
  // The change waits for an update because OnResourcesReady can run inside one of the updater's
  // callbacks, and OnLeave destroys the updater. The return keeps the updater from being touched
  // after the change.
  if (initComplete) {
    ChangeState<PreloadProcedure>(procedureOwner);
    return;
  }
  if (updater) updater->Update();
}

// Releases the handlers that hold this, then the updater with the callbacks it was given, so
// neither can call into a procedure that has been left.
void CheckResourceProcedure::OnLeave(fw::ProcedureOwner& procedureOwner, bool isShutdown) {
  if (GF::Event) {
    for (int token : subscriptions) GF::Event->Unsubscribe(token);
  }
  subscriptions.clear();
  updater.reset();
  ProcedureBase::OnLeave(procedureOwner, isShutdown);
}

void CheckResourceProcedure::OnWebRequestSuccess(const fw::WebRequestSuccessEventArgs& e) {
  // The event reaches subscribers for other requests' answers too, so sender and serial id must
  // both match. The updater is needed for the next step.
  if (e.UserData() != this || e.SerialId() != versionRequestId || !updater) return;
  // Once cleared, the same answer delivered again no longer matches.
  versionRequestId = 0;
  fw::VersionInfo info;
  std::string error;
  if (!fw::VersionInfo::Parse(e.GetWebResponseBytes(), info, error)) {
    eng::Log::Error("热更失败: 解析version.txt信息失败!");
    eng::Log::Warning("CheckResource: {}; going on with the local packs.", error);
    ContinueWithLocalPacks();
    return;
  }
  eng::Log::Info("{0},{1},{2},{3}", info.VersionListLength, info.VersionListHashCode, info.VersionListZipLength,
                 info.VersionListZipHashCode);
  const fw::CheckVersionListResult check = updater->CheckVersionList(info.InternalResourceVersion);
  eng::Log::Info("CheckVersionList:{0}", fw::CheckVersionListResultName(check));
  // Only Updated goes straight to the pack check; with another result the version list is fetched
  // first, since the check works from it.
  if (check == fw::CheckVersionListResult::Updated) {
    CheckResources();
    return;
  }
  eng::Log::Info("更新资源列表文件...");
  updater->UpdateVersionList(
      info, [this] { CheckResources(); },
      [this](const std::string&) {
        eng::Log::Warning("CheckResource: the version list could not be updated; going on with the local packs.");
        ContinueWithLocalPacks();
      });
}

// Covers a request that failed or timed out. It needs no updater test of its own, because
// ContinueWithLocalPacks deals with a missing one.
void CheckResourceProcedure::OnWebRequestFailure(const fw::WebRequestFailureEventArgs& e) {
  if (e.UserData() != this || e.SerialId() != versionRequestId) return;
  versionRequestId = 0;
  eng::Log::Warning("CheckResource: the version file '{}' could not be fetched ({}); going on with the local packs.",
                    e.WebRequestUri(), e.ErrorMessage());
  ContinueWithLocalPacks();
}

void CheckResourceProcedure::CheckResources() {
  updater->CheckResources([this](const fw::CheckResourcesResult& result) { OnCheckResourcesComplete(result); });
}

void CheckResourceProcedure::OnCheckResourcesComplete(const fw::CheckResourcesResult& result) {
  if (result.updateCount <= 0) {
    eng::Log::Info("资源已是最新,无需更新.");
    OnResourcesReady();
    return;
  }
  eng::Log::Info("需要更新资源个数:{0},资源大小:{1},下载地址:{2}", result.updateCount, result.updateTotalZipLength,
                 updater->UpdatePrefixUri());
  // The result is only logged: a failed download still completes the procedure, so the player is
  // not held here.
  updater->UpdateResources([this](bool ok) {
    eng::Log::Info("资源更新结果:{0}", ok);
    OnResourcesReady();
  });
}

// Runs the same pack check as CheckResources but never starts a download. Packs without a current
// copy are only counted in a warning, and the start goes on without them.
void CheckResourceProcedure::ContinueWithLocalPacks() {
  if (!updater) {
    OnResourcesReady();
    return;
  }
  updater->CheckResources([this](const fw::CheckResourcesResult& result) {
    if (result.updateCount > 0) {
      eng::Log::Warning("CheckResource: {} pack(s) have no current local copy and could not be updated.",
                        result.updateCount);
    }
    OnResourcesReady();
  });
}

void CheckResourceProcedure::OnResourcesReady() {
  // The packs are reloaded before initComplete is set, so the preload starts with what the update
  // brought in.
  if (GF::Resource) GF::Resource->ReloadPacks();
  initComplete = true;
  eng::Log::Info("Initial Resource Completed!");
}

}  // namespace game
