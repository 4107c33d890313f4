// Stand-ins for the outside services on a host without their SDKs: attribution and social record that
// they were started and report nothing; no ads network is bound, so no advert is ever ready. On a phone
// the host activity is the device's own (eng::Device).
#pragma once

#include "game/ads/outside_services.h"

namespace game {

class LocalAttribution final : public AttributionService {
 public:
  void SetDebugLog(bool on) override { debugLog_ = on; }
  void Init(std::string_view devKey, std::string_view appId, ConversionListener* listener) override;
  void Start() override;

  bool DebugLog() const { return debugLog_; }
  bool Initialised() const { return initialised_; }
  bool Started() const { return started_; }

 private:
  bool debugLog_ = false;
  bool initialised_ = false;
  bool started_ = false;
};

class LocalSocial final : public SocialService {
 public:
  void Init() override;
  bool Initialised() const { return initialised_; }

 private:
  bool initialised_ = false;
};

class UnboundAdsProvider final : public AdsProvider {
 public:
  void Init() override {}
  void Load(ADType) override {}
  bool IsReady(ADType) const override { return false; }
  void Show(ADType) override {}
};

class DeviceActivity final : public HostActivity {
 public:
  bool ShowToast(std::string_view text, int milliseconds) override;
  bool MoveTaskToBack() override;
};

}  // namespace game
