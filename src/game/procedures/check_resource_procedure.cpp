/*
 * The phase runs as a chain of callbacks that ends in OnResourcesReady, whichever branch is taken:
 * plain files, packaged packs, an update from the server, or a fall back to the local packs. In
 * updatable mode the chain goes from the version file to the version list, then to the pack check
 * and the pack downloads. The update drives the updater, counts down one deadline for all the
 * server work, and changes state once the ready flag is set. The callbacks capture this, so
 * leaving the phase drops the subscriptions and the updater.
 */
#include "game/procedures/check_resource_procedure.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"
#include "framework/base/game_entry.h"
#include "framework/components/web_request_component.h"
#include "framework/event/event_manager.h"
#include "framework/resource/resource_manager.h"
#include "framework/resource/update_signature.h"
#include "framework/resource/version_info.h"
#include "framework/web_request/web_request_events.h"
#include "framework/web_request/web_request_uri.h"
#include "game/core/const.h"
#include "game/core/gf.h"
#include "game/procedures/preload_procedure.h"
#include "update_public_key.h"

namespace game {
namespace {

// The version file is a few hundred bytes.
constexpr size_t kMaxVersionFileBytes = 64 * 1024;

}  // namespace

void CheckResourceProcedure::OnEnter(fw::ProcedureOwner& procedureOwner) {
  ProcedureBase::OnEnter(procedureOwner);
  initComplete = false;
  versionRequestId = 0;
  const fw::FrameworkContext& context = fw::GameEntry::Context();
  auto* web = fw::GameEntry::GetComponent<fw::WebRequestComponent>();
  askingServer_ = false;
  if (GF::Event) {
    webSuccess_ = GF::Event->Subscribe<fw::WebRequestSuccessEventArgs>(
        [this](fw::WebRequestSuccessEventArgs& e) { OnWebRequestSuccess(e); });
    webFailure_ = GF::Event->Subscribe<fw::WebRequestFailureEventArgs>(
        [this](fw::WebRequestFailureEventArgs& e) { OnWebRequestFailure(e); });
  }
  // This branch creates no updater, which is why the other methods test the pointer before using
  // it.
  if (context.resourceMode == fw::ResourceMode::DevResources) {
    // Assets are plain files; there are no packs to check.
    OnResourcesReady();
    return;
  }

  const bool updatable = context.resourceMode == fw::ResourceMode::Updatable;
  eng::Log::Info("CheckResource: {} mode, the game's packs are in '{}'.", updatable ? "updatable" : "package",
                 context.assetsRoot);
  const std::string updatedFolder = (std::filesystem::path(context.dataDir) / kUpdatedPackFolder).string();
  updater = std::make_unique<fw::UpdateManager>(web ? &web->Manager() : nullptr, context.assetsRoot, updatedFolder);
  if (context.updateDownloadTimeoutSeconds > 0.0f) updater->SetDownloadTimeout(context.updateDownloadTimeoutSeconds);

  // Package mode never sets askingServer_, so no deadline runs here; OnUpdate just drives the
  // updater until its callback arrives.
  if (!updatable) {
    updater->InitResources([this] { OnResourcesReady(); });
    return;
  }

  eng::Log::Info("当前为热更新模式, Web请求最新版本号...");
  // The folder is registered before any check has run; the packs themselves are reloaded in
  // OnResourcesReady, after the updater has finished with them.
  if (GF::Resource) {
    GF::Resource->UseUpdatedPacks(updatedFolder);
  } else {
    eng::Log::Error("CheckResource: there is no resource component; updated packs will not be read.");
  }
  const std::string serverUrl =
      context.updateServerUrl.empty() ? std::string(Const::HotfixUrl) : context.updateServerUrl;
  updater->SetUpdatePrefixUri(fw::JoinUri(serverUrl, kUpdateFolderName));
  std::string publicKey;
  if (!fw::FromHex(build_settings::kUpdatePublicKeyHex, publicKey)) publicKey.clear();
  updater->SetVersionListPublicKey(std::move(publicKey));
  // Without the web component the version file can't be requested, and without events its answer
  // would never arrive, so the phase would wait for nothing.
  if (!web || !GF::Event) {
    eng::Log::Error("CheckResource: the web request and event components are needed to ask the update server.");
    ContinueWithLocalPacks();
    return;
  }
  askingServer_ = true;
  // A deadline of zero or less counts as not set and is replaced by the default of a fresh
  // FrameworkContext.
  serverTimeLeft_ = context.updateCheckDeadlineSeconds > 0.0f ? context.updateCheckDeadlineSeconds
                                                              : fw::FrameworkContext().updateCheckDeadlineSeconds;
  fw::WebRequestOptions options;
  // The single request may not outlast the whole check: with 6 s left it gets 6 s, with 30 s left
  // it gets the usual 10 s.
  options.timeoutSeconds = std::min(kVersionRequestTimeoutSeconds, serverTimeLeft_);
  options.maxBytes = kMaxVersionFileBytes;
  versionRequestId = web->Manager().AddWebRequest(fw::JoinUri(serverUrl, kVersionFileName), this, {}, options);
}

void CheckResourceProcedure::OnUpdate(fw::ProcedureOwner& procedureOwner, float elapseSeconds,
                                      float realElapseSeconds) {
  ProcedureBase::OnUpdate(procedureOwner, elapseSeconds, realElapseSeconds);
  // Readiness is tested first, so neither the deadline nor the updater runs again once the
  // resources are ready.
  if (initComplete) {
    ChangeState<PreloadProcedure>(procedureOwner);
    return;
  }
  if (askingServer_) {
    // Real time is used so that a changed game speed does not stretch or shorten the wait. The
    // same budget covers the version file, the version list and the packs; it is not refilled
    // between steps.
    serverTimeLeft_ -= realElapseSeconds;
    if (serverTimeLeft_ <= 0.0f) {
      GiveUpOnServer();
      return;
    }
  }
  if (updater) updater->Update();
}

void CheckResourceProcedure::OnLeave(fw::ProcedureOwner& procedureOwner, bool isShutdown) {
  webSuccess_.Reset();
  webFailure_.Reset();
  askingServer_ = false;
  // Running downloads are cancelled before the updater is destroyed, since the callbacks given to
  // it use this procedure.
  if (updater) updater->CancelDownloads();
  updater.reset();
  ProcedureBase::OnLeave(procedureOwner, isShutdown);
}

void CheckResourceProcedure::OnWebRequestSuccess(const fw::WebRequestSuccessEventArgs& e) {
  // The serial id must match as well as the user data: versionRequestId goes back to 0 once a
  // request is answered or given up, so a late answer is ignored.
  if (e.UserData() != this || e.SerialId() != versionRequestId || !updater) return;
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
  // A version list that is already current skips its download; otherwise the packs are checked
  // only after the new list has arrived, because the check compares against it.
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
  // With nothing to download, the phase is ready at once and UpdateResources is not called.
  if (result.updateCount <= 0) {
    eng::Log::Info("资源已是最新,无需更新.");
    OnResourcesReady();
    return;
  }
  eng::Log::Info("需要更新资源个数:{0},资源大小:{1},下载地址:{2}", result.updateCount, result.updateTotalZipLength,
                 updater->UpdatePrefixUri());
  // The phase goes on whether or not the update succeeded; the result is only logged, so a failed
  // pack does not hold up start-up.
  updater->UpdateResources([this](bool ok) {
    eng::Log::Info("资源更新结果:{0}", ok);
    OnResourcesReady();
  });
}

void CheckResourceProcedure::GiveUpOnServer() {
  eng::Log::Warning(
      "CheckResource: the update server has not finished within the update deadline; going on with "
      "the local packs.");
  // The id is non-zero only while the version file is awaited. If the deadline passes later,
  // during the list or pack downloads, only the updater has something to cancel.
  if (auto* web = fw::GameEntry::GetComponent<fw::WebRequestComponent>(); web && versionRequestId != 0) {
    web->Manager().RemoveWebRequest(versionRequestId);
  }
  versionRequestId = 0;
  if (updater) updater->CancelDownloads();
  ContinueWithLocalPacks();
}

void CheckResourceProcedure::ContinueWithLocalPacks() {
  // Ending the server phase stops the countdown; otherwise OnUpdate would give up again on the
  // next frame while the local check is still running.
  askingServer_ = false;
  if (!updater) {
    OnResourcesReady();
    return;
  }
  // Unlike OnCheckResourcesComplete, this callback starts no download: packs that need an update
  // are only counted in a warning.
  updater->CheckResources([this](const fw::CheckResourcesResult& result) {
    if (result.updateCount > 0) {
      eng::Log::Warning("CheckResource: {} pack(s) have no current local copy and could not be updated.",
                        result.updateCount);
    }
    OnResourcesReady();
  });
}

void CheckResourceProcedure::OnResourcesReady() {
  askingServer_ = false;
  // The packs are reloaded before the flag is set, because the flag lets the next update enter the
  // preload, which relies on them.
  if (GF::Resource) GF::Resource->ReloadPacks();
  initComplete = true;
  eng::Log::Info("Initial Resource Completed!");
}

}  // namespace game
