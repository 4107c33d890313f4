// Events of data table file loads.
#pragma once

#include "framework/event/load_asset_events.h"

namespace fw {

// A data table file has been read; fired on the bus with the load's user data.
class LoadDataTableSuccessEventArgs final : public LoadAssetSuccessEventArgs<LoadDataTableSuccessEventArgs> {
 public:
  const std::string& DataTableAssetName() const { return AssetName(); }
};

// A data table file could not be read or parsed; fired on the bus with the load's user data.
class LoadDataTableFailureEventArgs final : public LoadAssetFailureEventArgs<LoadDataTableFailureEventArgs> {
 public:
  const std::string& DataTableAssetName() const { return AssetName(); }
};

}  // namespace fw
