// Button: a selectable that tells its listeners when it is clicked (pressed and released over it)
// while interactable.
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace eng {

class Button : public Selectable {
 public:
  UiEvent<>& OnClick() { return onClick_; }
  void OnPointerClick(const PointerEvent&) override;

 private:
  UiEvent<> onClick_;
};

}  // namespace eng
