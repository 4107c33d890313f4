/*
 * Fills the callback members of the two components with captureless lambdas that forward to
 * UIExtension.
 */
#include "game/ui/service_views.h"

#include "game/ads/ad_component.h"
#include "game/progress/user_data_component.h"
#include "game/ui/ui_extension.h"

namespace game {

void ServiceViews::Attach(ADComponent& ads) {
  ads.uiToast = [](fw::UIManager& ui, std::string_view content, float duration) {
    UIExtension::ShowToast(ui, content, duration);
  };
}

void ServiceViews::Attach(UserDataComponent& userData) {
  // A dialog still loading counts as shown, so a caller that asks first does not open a second one
  // meanwhile.
  userData.ratingDialogShown = [](const fw::UIManager& ui) {
    return UIExtension::HasUIForm(ui, UIViews::StarRateDialog) ||
           UIExtension::IsLoadingUIForm(ui, UIViews::StarRateDialog);
  };
  userData.showRatingDialog = [](fw::UIManager& ui) { UIExtension::ShowUIForm(ui, UIViews::StarRateDialog); };
}

}  // namespace game
