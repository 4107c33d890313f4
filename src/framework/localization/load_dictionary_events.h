// Events of dictionary file loads.
#pragma once

#include "framework/event/load_asset_events.h"

namespace fw {

// A dictionary file has been read; fired on the bus with the load's user data.
class LoadDictionarySuccessEventArgs final : public LoadAssetSuccessEventArgs<LoadDictionarySuccessEventArgs> {
 public:
  const std::string& DictionaryAssetName() const { return AssetName(); }
};

// A dictionary file could not be read or parsed; fired on the bus with the load's user data.
class LoadDictionaryFailureEventArgs final : public LoadAssetFailureEventArgs<LoadDictionaryFailureEventArgs> {
 public:
  const std::string& DictionaryAssetName() const { return AssetName(); }
};

}  // namespace fw
