// The shop screen opened from the menu. Its content is the template's; it opens and closes with the
// base behaviour (its "CLOSE" button and the back key).
#pragma once

#include "game/ui/ui_form_base.h"

namespace game {

class ShopUIForm : public UIFormBase {
 public:
  // Makes "ShopUIForm" placeable in templates.
  static void RegisterComponent(eng::ComponentRegistry& registry);
};

}  // namespace game
