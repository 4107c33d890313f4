// The base of every game form. On its first opening it fits itself over its group, localizes its keyed
// texts, moves its top bar below a screen notch and binds the template's buttons; on every opening it
// reads the UI parameter dictionary (sort order, animations, back-key closing), fades in, and becomes
// interactable when the open animation ends. It closes on the back key while it is the top form (and
// "EscapeClose" is true), and fades out before closing when "CloseAnimType" is 1. Fades run on unscaled
// time, so they play while the game is paused.
//
// Template buttons: a Button on a node tagged with an upper-case id ("SETTING", "CLAIM") calls
// ClickUIButton(tag); one on a node tagged "CLOSE" calls OnClickClose(). Untagged buttons are left for
// the subclass to bind.
//
// Focus: the keyboard and gamepad focus goes to the template's "defaultFocus" widget when the form
// comes to the top, else to its first button. "keysSteer" marks a form under which the key axes drive
// the game (the HUD): the focus stays on the default widget for the submit key and is not shown.
// "focusOnFirstMove" leaves the form unfocused until the first move, so the submit key is the owner's.
#pragma once

#include <any>
#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "framework/localization/language.h"
#include "framework/ui_form/ui_form_logic.h"
#include "game/ui/ui_parms.h"

namespace eng {
struct FocusScope;
class Selectable;
class Canvas;
class CanvasGroup;
class ComponentRegistry;
class FieldReader;
class RectTransform;
}  // namespace eng

namespace fw {
class UIForm;
class UIManager;
}  // namespace fw

namespace game {

// The dictionary key whose text a UI Text shows; the form puts the localized text in when it is built.
class UIStringKey : public eng::Component {
 public:
  const std::string& Key() const { return key_; }
  void SetKey(std::string key) { key_ = std::move(key); }

 private:
  std::string key_;
};

class UIFormBase : public fw::UIFormLogic {
 public:
  static constexpr float kOpenFadeSeconds = 0.4f;
  static constexpr float kCloseFadeSeconds = 0.2f;
  // The tag of a template button that closes its form.
  static constexpr std::string_view kCloseButtonTag = "CLOSE";

  // The game's logic of a framework form; null for no form or a form of another logic class.
  static UIFormBase* Of(const fw::UIForm* form);

  // The base's template fields ("topBar": the node of the top bar; "defaultFocus", "keysSteer",
  // "focusOnFirstMove"); subclasses call it from their readers.
  static void ReadFields(UIFormBase& form, eng::FieldReader& fields);
  // Makes "UIStringKey" ("key") placeable in templates.
  static void RegisterComponents(eng::ComponentRegistry& registry);

  eng::RectTransform* TopBar() const;
  void SetTopBar(eng::RectTransform* bar);
  // The dictionary of the latest opening; null when its user data was no dictionary.
  const UIParmsPtr& UIParms() const { return uiParms_; }
  // The same dictionary, or an empty one when the opening had none.
  const UIParmMap& Parms() const;
  void SetUIParms(UIParmsPtr parms) { uiParms_ = std::move(parms); }
  eng::Canvas* UICanvas() const;
  void SetUICanvas(eng::Canvas* canvas);
  eng::CanvasGroup* GetCanvasGroup() const;
  bool Interactable() const;
  void SetInteractable(bool interactable);
  // "EscapeClose" of the current opening.
  bool IsOnEscape() const { return isOnEscape_; }
  // The serial id of the current opening; -1 before the first.
  int SerialId() const;
  // The manager that opened this form; null before the first opening.
  fw::UIManager* Manager() const;
  eng::Selectable* DefaultFocus() const;
  void SetDefaultFocus(eng::Selectable* widget);
  bool KeysSteer() const { return keysSteer_; }
  void SetKeysSteer(bool steer) { keysSteer_ = steer; }
  bool FocusOnFirstMove() const { return focusOnFirstMove_; }
  void SetFocusOnFirstMove(bool later) { focusOnFirstMove_ = later; }
  // The focus scope of this form while it is the top one.
  eng::FocusScope FocusScope();

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
  void OnClose(bool isShutdown, const std::any& userData) override;

  virtual void OnUIShowComplete();
  // Click sound, then hide this form with its close animation.
  virtual void OnClickClose();
  // Hands the click to the "OnButtonClick" callback when the dictionary holds one; subclasses call it
  // first and then handle their own tags.
  virtual void OnButtonClick(UIFormBase& sender, const std::string& btId);

  void InitLocalization();
  // The texts' language has changed: the keyed texts are written again; forms that write texts in
  // code add theirs. Open forms hear it when the new dictionary has loaded, closed ones at their next
  // opening.
  virtual void OnLanguageChanged();
  void AdaptHoleScreen();
  void OpenUIAnim(int style, std::function<void()> onAnimComplete);
  // Closes the form through the manager (after the fade of style 1), then calls the callback.
  void CloseUIAnim(std::function<void()> onAnimComplete = {});
  // A new fade replaces a running one; `onComplete` runs only if the form is still open at the end.
  void DoFadeAnim(float start, float end, float seconds, std::function<void()> onComplete);
  void ClickUIButton(const std::string& btTag);

 private:
  void BindTemplateButtons();

  eng::Ref<eng::RectTransform> topBar_;
  UIParmsPtr uiParms_;
  eng::Ref<eng::Canvas> uiCanvas_;
  eng::Ref<eng::CanvasGroup> canvasGroup_;
  bool isOnEscape_ = false;
  eng::Tween fade_;
  eng::Ref<eng::Selectable> defaultFocus_;
  bool keysSteer_ = false;
  bool focusOnFirstMove_ = false;
  // The language the keyed texts were last written in.
  fw::Language localizedIn_ = fw::Language::Unspecified;
};

}  // namespace game
