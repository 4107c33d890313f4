/*
 * Passes one component registry to each screen, dialog and widget class, which enters its own
 * template name there; CommonDialog, for one, adds its name together with the function that reads
 * its fields.
 */
#include "game/ui/form_registration.h"

#include "game/ui/color_jar_item.h"
#include "game/ui/common_dialog.h"
#include "game/ui/game_over_ui_form.h"
#include "game/ui/game_ui_form.h"
#include "game/ui/hud_hints.h"
#include "game/ui/menu_ui_form.h"
#include "game/ui/offscreen_markers.h"
#include "game/ui/setting_dialog.h"
#include "game/ui/shop_ui_form.h"
#include "game/ui/star_rating_dialog.h"

namespace game {

// A new form needs its own call here, or this function leaves its name out of the registry.
void RegisterFormComponents(eng::ComponentRegistry& registry) {
  GameUIForm::RegisterComponent(registry);
  HudHints::RegisterComponent(registry);
  OffscreenMarkers::RegisterComponent(registry);
  ColorJarItem::RegisterComponent(registry);
  MenuUIForm::RegisterComponent(registry);
  GameOverUIForm::RegisterComponent(registry);
  ShopUIForm::RegisterComponent(registry);
  SettingDialog::RegisterComponent(registry);
  StarRatingDialog::RegisterComponent(registry);
  CommonDialog::RegisterComponent(registry);
}

}  // namespace game
