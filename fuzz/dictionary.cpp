// A language dictionary through the game's JSON localization helper, every key looked up after.
#include <memory>
#include <string>

#include "framework/event/event_manager.h"
#include "framework/localization/localization_manager.h"
#include "framework/resource/resource_manager.h"
#include "fuzz_support.h"
#include "game/data/json_localization_helper.h"

namespace {

// Made once: the manager reads the system's locale when it is made, which costs more than a parse.
struct Localization {
  Localization() : resources(fuzz::ScratchDir()), manager(events, resources) {
    fuzz::QuietLogs();
    manager.SetLocalizationHelper(std::make_unique<game::JsonLocalizationHelper>());
  }
  fw::EventManager events;
  fw::ResourceManager resources;
  fw::LocalizationManager manager;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Localization* localization = new Localization();
  fw::LocalizationManager& manager = localization->manager;
  // Each input starts from an empty dictionary, as the game's first load does.
  manager.RemoveAllRawStrings();
  std::string error;
  manager.ParseData(fuzz::AsText(data, size), nullptr, error);
  (void)manager.GetRawString("");
  (void)manager.GetRawString("Game.Title");
  return 0;
}
