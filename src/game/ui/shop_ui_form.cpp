/*
 * Registers the shop form with a reader that fills only the fields of UIFormBase.
 */
#include "game/ui/shop_ui_form.h"

#include "engine/assets/component_registry.h"

namespace game {

void ShopUIForm::RegisterComponent(eng::ComponentRegistry& registry) {
  registry.Register<ShopUIForm>("ShopUIForm", [](ShopUIForm& c, eng::FieldReader& f) { UIFormBase::ReadFields(c, f); });
}

}  // namespace game
