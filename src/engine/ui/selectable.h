// Selectable: the base of widgets the player presses (buttons, toggles, sliders). It knows whether
// it is interactable (its own flag and every canvas group above it) and tints its target graphic by
// state: normal, highlighted (pointer over it), pressed, disabled. Tints fade over unscaled time,
// so they also change while the game is paused.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"

namespace eng {

struct ColorBlock {
  eng::Color normal{1.0f, 1.0f, 1.0f, 1.0f};
  eng::Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
  eng::Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
  eng::Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
  float fadeDuration = 0.1f;
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component, public PointerHandler {
 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool v);
  // Interactable, and no canvas group above says otherwise.
  bool IsInteractable() const;

  Graphic* TargetGraphic() const { return target_.Get(); }
  void SetTargetGraphic(Graphic* g);
  const ColorBlock& Colors() const { return colors_; }
  void SetColors(const ColorBlock& c) { colors_ = c; }

  SelectionState State() const;

  void OnPointerEnter(const PointerEvent&) override;
  void OnPointerExit(const PointerEvent&) override;
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  eng::Color StateColor(SelectionState s) const;
  void StartTint(bool instant);

  bool interactable_ = true;
  Ref<Graphic> target_;
  ColorBlock colors_;
  bool hovered_ = false;
  bool pressed_ = false;

  SelectionState shownState_ = SelectionState::Normal;
  eng::Color tintFrom_ = eng::Color::White();
  eng::Color tintTo_ = eng::Color::White();
  float tintElapsed_ = 0.0f;
};

}  // namespace eng
