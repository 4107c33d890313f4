/*
 * Forwards a click only while the button is active and interactable.
 */
#include "engine/ui/button.h"

namespace eng {

void Button::OnPointerClick(const PointerEvent&) {
  if (IsActiveAndEnabled() && IsInteractable()) onClick_.Invoke();
}

}  // namespace eng
