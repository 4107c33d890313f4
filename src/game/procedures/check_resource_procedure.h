// Makes the resource packs ready before the preload. Package mode checks the packs that came with
// the game against their version list. Updatable mode first asks the update server for its version
// file, brings the version list and then the packs up to date (fw::UpdateManager verifies every
// download before it replaces anything) and reads updated packs from <data folder>/packs before the
// game's own. When the server can not be asked, answers nonsense or has not finished by the update
// deadline (fw::FrameworkContext), start-up goes on with the local packs. Either way the procedure
// changes to the preload on its first update after the resources are ready.
#pragma once

#include <memory>
#include <string>

#include "framework/event/event_subscription.h"
#include "framework/procedure/procedure_base.h"
#include "framework/resource/update_manager.h"

namespace fw {
class WebRequestSuccessEventArgs;
class WebRequestFailureEventArgs;
}  // namespace fw

namespace game {

class CheckResourceProcedure : public fw::ProcedureBase {
 public:
  // Where updated packs are stored, under the data folder.
  static constexpr const char* kUpdatedPackFolder = "packs";
  static constexpr const char* kVersionFileName = "version.txt";
  static constexpr const char* kUpdateFolderName = "Android";
  // The version file is small, and start-up waits for it.
  static constexpr float kVersionRequestTimeoutSeconds = 10.0f;

  void OnEnter(fw::ProcedureOwner& procedureOwner) override;
  void OnUpdate(fw::ProcedureOwner& procedureOwner, float elapseSeconds, float realElapseSeconds) override;
  void OnLeave(fw::ProcedureOwner& procedureOwner, bool isShutdown) override;

  bool InitComplete() const { return initComplete; }

 private:
  void OnWebRequestSuccess(const fw::WebRequestSuccessEventArgs& e);
  void OnWebRequestFailure(const fw::WebRequestFailureEventArgs& e);
  void CheckResources();
  void OnCheckResourcesComplete(const fw::CheckResourcesResult& result);
  // The server can not help: the local packs are checked (which drops stale downloads) and used.
  void ContinueWithLocalPacks();
  // The update deadline has passed: every download still waiting is dropped.
  void GiveUpOnServer();
  void OnResourcesReady();

  bool initComplete = false;
  int versionRequestId = 0;
  std::unique_ptr<fw::UpdateManager> updater;
  // While the update server is asked, the seconds left of the whole check (real time).
  bool askingServer_ = false;
  float serverTimeLeft_ = 0.0f;
  fw::EventSubscription webSuccess_;
  fw::EventSubscription webFailure_;
};

}  // namespace game
