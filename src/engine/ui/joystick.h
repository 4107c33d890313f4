// Joystick: the on-screen stick. Its node's rect is the area it listens on (e.g. the whole screen);
// a press there that no UI element takes brings the stick's background to the thumb (when floating)
// and the handle follows the drag, clamped to the radius. The axes are the handle's offset over the
// radius, each in -1..1, zero inside the small dead zone; on release the handle returns, the axes go
// to zero and a floating background hides and goes back home. With no press the input's key axes
// (arrows / WASD, a gamepad's stick) drive the same axes. The event system feeds it every frame,
// after the UI's own pointer handling, so a press on a button never moves the stick. A press that
// is held when the stick is enabled, and that no UI element took, steers it from where it is.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/input.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"

namespace eng {

class CanvasGroup;
class Joystick : public Component {
 public:
  float Horizontal() const { return axes_.x; }
  float Vertical() const { return axes_.y; }
  Vec2 Direction() const { return axes_; }
  // A press is steering the stick.
  bool Pressed() const { return pressed_; }

  // Canvas units of the background's space; 0 uses half the background's width.
  float Radius() const;
  void SetRadius(float r) { radius_ = r; }
  // Fraction of the radius below which the stick reads zero.
  float DeadZone() const { return deadZone_; }
  void SetDeadZone(float d) { deadZone_ = d; }
  bool Floating() const { return floating_; }
  void SetFloating(bool f);

  RectTransform* Background() const { return background_.Get(); }
  void SetBackground(RectTransform* rt);
  RectTransform* Handle() const { return handle_.Get(); }
  void SetHandle(RectTransform* rt) { handle_.Reset(rt); }

  // The canvas group on the joystick's node (added when missing).
  float Opacity() const;
  void SetOpacity(float alpha);
  CanvasGroup* Group() const;

  // Where the background's centre is.
  Vec3 WorldPosition() const;
  Vec2 ScreenPosition() const;

  // One frame of input; `pressOverUi`: the current press went to a UI element.
  void ProcessPointer(const Input& input, bool pressOverUi);

  // Every enabled joystick of a world.
  static const std::vector<Joystick*>& EnabledIn(const World& world);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Release();
  void ShowBackground(bool show);
  void MoveBackgroundTo(const Vec2& screen);
  void Steer(const Vec2& screen);
  void MakeDefaultVisuals();

  Vec2 axes_{0.0f};
  bool pressed_ = false;
  bool adoptHeldPress_ = false;  // the next frame may take a press that went down before the stick was on
  float radius_ = 0.0f;
  float deadZone_ = 0.1f;
  bool floating_ = true;
  Ref<RectTransform> background_;
  Ref<RectTransform> handle_;
  Vec2 home_{0.0f};
  bool homeKnown_ = false;
};

}  // namespace eng
