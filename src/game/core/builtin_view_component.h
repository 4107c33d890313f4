// The views that live in the start scene itself: the splash, the loading view, a yes/no tips dialog,
// the mask shown while a video advert is awaited, and the on-screen joystick that steers the player.
#pragma once

#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "framework/base/framework_component.h"

namespace eng {
class Joystick;
class Node;
}  // namespace eng

namespace game {

class BuiltinViewComponent : public fw::FrameworkComponent {
 public:
  // Set from the start scene.
  eng::Ref<eng::Node> splashNode;
  eng::Ref<eng::Node> loadingNode;
  eng::Ref<eng::Node> tipsDialog;
  eng::Ref<eng::Node> adLoadingMask;
  eng::Ref<eng::Joystick> mJoystick;

  // Fill and clear GF::BuiltinView.
  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;

  bool EnableJoystick() const;  // whether the joystick's node is active
  void SetEnableJoystick(bool enable);
  eng::Joystick* Joystick() const { return mJoystick.Get(); }
  bool IsAdLoading() const;

  void ShowLoading();
  void HideLoading();
  // The splash covers start-up from the preload until the menu's level is in place; it fades out
  // over `duration` seconds of real time.
  void ShowSplash(float duration);
  void HideSplash(float duration);

  // Without callbacks the yes button just closes the dialog; a button shows only with its callback.
  void ShowTips(const std::string& title, const std::string& content, const std::string& yesBtnTitle,
                const std::string& noBtnTitle, std::function<void()> yesCb = nullptr,
                std::function<void()> noCb = nullptr);
  void HideTips();

 private:
  void SetSplashAlpha(float alpha);

  // ShowTips calls so far: a click hides the dialog only while its own tips are the ones shown.
  int tipsShown_ = 0;
  float splashFade_ = 0.0f;  // seconds of the running fade-out; 0 when none runs
  float splashFadeLeft_ = 0.0f;
};

}  // namespace game
