/*
 * Builds the two callbacks that GF runs at its start and end: the first plugs the game's helpers
 * into the services, the second takes the form focus out of the world again. The services are read
 * from GF's statics when a callback runs, not when it is built.
 */
#include "game/procedures/gf_hooks.h"

#include <memory>

#include "engine/core/component.h"
#include "framework/localization/localization_manager.h"
#include "game/ads/ad_component.h"
#include "game/data/json_localization_helper.h"
#include "game/progress/user_data_component.h"
#include "game/ui/form_focus.h"
#include "game/ui/service_views.h"
#include "game/ui/shop_vehicle_paint.h"

namespace game {

GF::Hooks GameGFHooks() {
  GF::Hooks hooks;
  hooks.started = [](GF& gf) {
    // Dictionaries are JSON objects of strings.
    if (GF::Localization && !GF::Localization->GetLocalizationHelper()) {
      // A helper that is already set is kept.
      GF::Localization->SetLocalizationHelper(std::make_unique<JsonLocalizationHelper>());
    }
    FormFocus::Install(gf.GetWorld());
    ShopVehiclePaint::Install(gf);
    if (GF::AD) ServiceViews::Attach(*GF::AD);
    if (GF::UserData) ServiceViews::Attach(*GF::UserData);
  };
  hooks.ending = [](GF& gf) { FormFocus::Uninstall(gf.GetWorld()); };
  return hooks;
}

}  // namespace game
