// The rating prompt: five star buttons, five lit at every opening; a tap on star i lights stars 1..i.
// "RATE" stores "RATED_FIVE" (so the prompt never comes back), opens the store page for five stars
// and closes the dialog.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "game/ui/ui_form_base.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

namespace game {

class StarRatingDialog : public UIFormBase {
 public:
  // Makes "StarRatingDialog" placeable in templates.
  static void RegisterComponent(eng::ComponentRegistry& registry);

  // In star order; each has a child "Checkmark", the lit star.
  std::vector<eng::Ref<eng::Button>> star_bts;
  eng::Ref<eng::Text> tipText;

  int Star() const { return mStar_; }
  void SetStar(int star);

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnButtonClick(UIFormBase& sender, const std::string& btId) override;

 private:
  int mStar_ = 5;
};

}  // namespace game
