#include "game/ads/local_services.h"

#include "engine/core/log.h"
#include "engine/platform/device.h"

namespace game {

void LocalAttribution::Init(std::string_view devKey, std::string_view appId, ConversionListener*) {
  initialised_ = true;
  // The key itself is a secret: only whether one is configured is worth a log line.
  eng::Log::Info("Attribution initialised without an SDK (dev key {}, app id {}).",
                 devKey.empty() ? "absent" : "configured", appId.empty() ? "none" : appId);
}

void LocalAttribution::Start() {
  started_ = true;
  eng::Log::Info("Attribution started; no conversion data will arrive.");
}

void LocalSocial::Init() {
  initialised_ = true;
  eng::Log::Info("Social service initialised without an SDK.");
}

bool DeviceActivity::ShowToast(std::string_view text, int milliseconds) {
  return eng::Device::ShowNativeToast(text, static_cast<float>(milliseconds) / 1000.0f);
}

bool DeviceActivity::MoveTaskToBack() { return eng::Device::MoveTaskToBack(); }

}  // namespace game
