// A generic dialog: a title ("Title"), a rich-text body ("Content"), a close button (interactable
// unless "ShowClose" is false) and a negative and a positive button that run "NegativeAction" and
// "PositiveAction" and then close. The negative button shows only when its action is given.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "game/ui/ui_form_base.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

namespace game {

class CommonDialog : public UIFormBase {
 public:
  // Makes "CommonDialog" placeable in templates.
  static void RegisterComponent(eng::ComponentRegistry& registry);

  eng::Ref<eng::Text> title;
  eng::Ref<eng::Text> content;
  eng::Ref<eng::Button> closeBt;
  // 0: the negative button, 1: the positive one.
  std::vector<eng::Ref<eng::Button>> buttons;

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  // 1 runs the positive action, 0 the negative one, then the dialog closes; other tags do nothing.
  void ClickButton(int btTag);

 private:
  UIAction positiveAction_;
  UIAction negativeAction_;
};

}  // namespace game
