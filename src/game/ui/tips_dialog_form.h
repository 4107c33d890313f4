// The form of the TipsDialog view (UIExtension::ShowTips): a title and a body text from the opening's
// "title" and "content", and a button tagged "CLOSE" that closes it. The texts are the children
// "DialogBG/Title" and "DialogBG/Content" of the template.
#pragma once

#include "game/ui/ui_form_base.h"

namespace game {

class TipsDialogForm : public UIFormBase {
 public:
  // Makes "TipsDialogForm" placeable in templates.
  static void RegisterComponent(eng::ComponentRegistry& registry);

  void OnOpen(const std::any& userData) override;
};

}  // namespace game
