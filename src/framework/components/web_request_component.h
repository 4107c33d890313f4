// Web requests as a framework service: the manager, with every finished request also fired on the
// bus (WebRequestSuccessEventArgs / WebRequestFailureEventArgs) for the handlers that wait for it
// by user data. Results are handed over in its framework update, on the main thread.
#pragma once

#include "framework/base/framework_component.h"
#include "framework/web_request/web_request_manager.h"

namespace fw {

class WebRequestComponent final : public FrameworkComponent {
 public:
  void Awake() override;
  void OnDestroy() override;
  int Priority() const override { return priority::kWebRequest; }
  void OnFrameworkUpdate(float elapseSeconds, float realElapseSeconds) override;
  void OnFrameworkShutdown() override;

  WebRequestManager& Manager() { return manager_; }

 private:
  void FireOnBus(const WebRequestResult& result);

  WebRequestManager manager_;
  bool missingBusLogged_ = false;
};

}  // namespace fw
