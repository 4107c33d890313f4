// Events of configuration file loads.
#pragma once

#include "framework/event/load_asset_events.h"

namespace fw {

// A configuration file has been read; fired on the bus with the load's user data.
class LoadConfigSuccessEventArgs final : public LoadAssetSuccessEventArgs<LoadConfigSuccessEventArgs> {
 public:
  const std::string& ConfigAssetName() const { return AssetName(); }
};

// A configuration file could not be read or parsed; fired on the bus with the load's user data.
class LoadConfigFailureEventArgs final : public LoadAssetFailureEventArgs<LoadConfigFailureEventArgs> {
 public:
  const std::string& ConfigAssetName() const { return AssetName(); }
};

}  // namespace fw
