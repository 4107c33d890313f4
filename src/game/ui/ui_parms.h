// The parameter dictionary of a form opening: text keys to values of any kind. It is the opening's user
// data and belongs to the form while the form is open (UIFormBase::UIParms); ShowUIForm puts the row's
// defaults into it, so a caller makes a new one per opening.
//
//   auto parms = NewUIParms();
//   (*parms)["IsWin"] = true;
//   (*parms)[std::string(Const::UIParmKey::OnHide)] = UIAction([] { ... });
//
// Callbacks go in as the callback types below (not as bare lambdas): a reader tells the kinds apart by
// type and ignores a value of another kind.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class UIFormBase;

using UIParmMap = std::map<std::string, std::any, std::less<>>;
using UIParmsPtr = std::shared_ptr<UIParmMap>;

// "OnButtonClick": told of every button click of the form (sender, button id).
using UIButtonClickCallback = std::function<void(UIFormBase& sender, const std::string& buttonId)>;
// "OnShow": the opened form.
using UIFormCallback = std::function<void(UIFormBase& form)>;
// "OnHide", "PositiveAction", "NegativeAction".
using UIAction = std::function<void()>;

inline UIParmsPtr NewUIParms() { return std::make_shared<UIParmMap>(); }

// Typed reads of a dictionary; a missing key or a value of another type gives no value.
struct UIParm {
  static const std::any* Find(const UIParmMap& parms, std::string_view key);
  template <typename T>
  static const T* Get(const UIParmMap& parms, std::string_view key) {
    const std::any* v = Find(parms, key);
    return v ? std::any_cast<T>(v) : nullptr;
  }
  static std::optional<bool> GetBool(const UIParmMap& parms, std::string_view key);
  // Any integer type.
  static std::optional<int> GetInt(const UIParmMap& parms, std::string_view key);
  // The value's text form: texts as they are, numbers and booleans written out ("True"/"False");
  // no value for an absent key or a value without a text form (a callback).
  static std::optional<std::string> GetText(const UIParmMap& parms, std::string_view key);
  static std::optional<std::string> ToText(const std::any& value);
};

}  // namespace game
