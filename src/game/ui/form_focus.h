// Which form the keyboard and gamepad focus serves: the start scene's tips dialog while it shows (it
// lies over every form, and a failed start has no other way on), else the top form of the "Dialog"
// group, else of the "UIForm" group (toasts never), passing over forms that have no buttons at all. A
// form fading in keeps the focus to itself while its buttons are not yet interactable.
#pragma once

#include "engine/ui/ui_focus.h"

namespace eng {
class World;
}

namespace fw {
class UIManager;
}

namespace game {

class BuiltinViewComponent;

struct FormFocus {
  // Rooted at the tips dialog with its yes button preferred; no scope while the dialog is hidden.
  static eng::FocusScope TipsScope(const BuiltinViewComponent& view);
  static eng::FocusScope ScopeOf(const fw::UIManager& ui);
  // The world's focus asks GF::UI for its scope from now on.
  static void Install(eng::World& world);
  static void Uninstall(eng::World& world);
};

}  // namespace game
