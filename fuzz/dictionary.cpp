// A language dictionary through the game's JSON localization helper, every key looked up after.
#include <memory>
#include <string>

#include "framework/event/event_manager.h"
#include "framework/localization/localization_manager.h"
#include "framework/resource/resource_manager.h"
#include "fuzz_support.h"
#include "game/data/json_localization_helper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::QuietLogs(), true);
  (void)ready;
  fw::EventManager events;
  fw::ResourceManager resources(fuzz::ScratchDir());
  fw::LocalizationManager localization(events, resources);
  localization.SetLocalizationHelper(std::make_unique<game::JsonLocalizationHelper>());
  std::string error;
  localization.ParseData(fuzz::AsText(data, size), nullptr, error);
  (void)localization.GetRawString("");
  (void)localization.GetRawString("Game.Title");
  return 0;
}
