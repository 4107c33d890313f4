// The parameter dictionary of a form opening. Its keys are declared once, below, each with its text and
// its value type, so a caller neither spells a text nor casts. It is the opening's user data and belongs
// to the form while the form is open (UIFormBase::UIParms); ShowUIForm puts the row's defaults into it,
// so a caller makes a new one per opening.
//
//   auto parms = NewUIParms();
//   parms->Set(UIParmKey::IsWin, true);
//   parms->Set(UIParmKey::OnHide, [] { ... });
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/fsm/typed_data.h"

namespace game {

class UIFormBase;

struct UIParmDomain {
  static constexpr std::string_view kName = "UI parameter";
};
using UIParmMap = fw::TypedData<UIParmDomain>;
using UIParmsPtr = std::shared_ptr<UIParmMap>;
template <typename T>
using UIParm = fw::TypedKey<T, UIParmDomain>;

// Told of every button click of the form (sender, button id).
using UIButtonClickCallback = std::function<void(UIFormBase& sender, const std::string& buttonId)>;
// Takes the opened form.
using UIFormCallback = std::function<void(UIFormBase& form)>;
// A callback without arguments.
using UIAction = std::function<void()>;

// A value shown by its text form: texts as they are, numbers and booleans written out ("True"/"False").
// A key of this type takes any of them, and the dictionary keeps the text.
struct UITextForm {
  UITextForm() = default;
  UITextForm(std::string value) : text(std::move(value)) {}
  UITextForm(std::string_view value) : text(value) {}
  UITextForm(const char* value) : text(value ? value : "") {}
  UITextForm(bool value);
  UITextForm(int value);
  UITextForm(long value);
  UITextForm(long long value);
  UITextForm(unsigned value);
  UITextForm(float value);
  UITextForm(double value);
  std::string text;
};

inline UIParmsPtr NewUIParms() { return std::make_shared<UIParmMap>(); }

// Every key a form's dictionary holds; each text is the member's own name. The first four take their
// defaults from the form's UITable row, whose columns are read as these types.
struct UIParmKey {
  // The back/escape key closes the form while it is on top.
  static constexpr UIParm<bool> EscapeClose{"EscapeClose"};
  static constexpr UIParm<int> OpenAnimType{"OpenAnimType"};
  static constexpr UIParm<int> CloseAnimType{"CloseAnimType"};
  // The sorting order of the form's own canvas.
  static constexpr UIParm<int> SortOrder{"SortOrder"};
  static constexpr UIParm<UIButtonClickCallback> OnButtonClick{"OnButtonClick"};
  // Run at the end of the opening.
  static constexpr UIParm<UIFormCallback> OnShow{"OnShow"};
  // Run at the closing, unless the UI shuts down.
  static constexpr UIParm<UIAction> OnHide{"OnHide"};
  // GameOverUIForm: which result panel shows.
  static constexpr UIParm<bool> IsWin{"IsWin"};
  // ToastTips: the toast text (required); the tips dialog: its body.
  static constexpr UIParm<std::string> content{"content"};
  // ToastTips: seconds the toast stays.
  static constexpr UIParm<float> duration{"duration"};
  // The tips dialog: its title.
  static constexpr UIParm<std::string> title{"title"};
  // CommonDialog.
  static constexpr UIParm<UITextForm> Title{"Title"};
  static constexpr UIParm<UITextForm> Content{"Content"};
  // Whether the close button is interactable (true when absent).
  static constexpr UIParm<bool> ShowClose{"ShowClose"};
  static constexpr UIParm<UIAction> PositiveAction{"PositiveAction"};
  // The negative button shows only when this is given.
  static constexpr UIParm<UIAction> NegativeAction{"NegativeAction"};
};

}  // namespace game
