// CameraFollower: on the main camera's node, the game's one handle on the follow-camera rig. It points
// the rig at the local player's vehicle, sets the follow offset from CameraViewTable, shakes the camera
// on hits and tells the main camera which layers it draws.
//
// Two tuning values come from the configuration: "CameraViewWidth" (metres of ground across the
// screen at the followed vehicle: on a narrower screen the camera moves back along its offset until
// that width fits, so every portrait size keeps the vehicle and the points beside it in view; 0 or
// absent leaves the offsets as the table gives them), and "CameraShakeScale" / "CameraShakeMax"
// (a shake of strength p makes an impulse of min(p × scale, max); absent: p as it is).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"

namespace eng {
class Camera;
class VirtualCamera;
}  // namespace eng

namespace game {

class CameraFollower : public eng::Component {
 public:
  // The instance, set when it is created; null once it is gone.
  static CameraFollower* Instance() { return instance_; }

  bool enableDepthTex = true;
  eng::Ref<eng::Node> target;
  eng::VirtualCamera* followerVCamera = nullptr;  // keeps the follow offset; carries the impulse source
  eng::VirtualCamera* shadowVCamera = nullptr;
  eng::Vec3 initOffset{0.0f};  // the follow offset of the last view set from the table

  eng::Camera* mainCam() const { return mainCam_; }

  // Follows and looks at `target` with view 1.
  void SetFollowTarget(eng::Node* followTarget);
  // The follow offset of view `viewId`; an id without a row changes nothing.
  void SetCameraView(int viewId, bool smooth);
  // At once, or over clamp(0.5 × distance, 0, 1) seconds of game time; the offset is first
  // lengthened by FramingScale.
  void SwitchCameraView(const eng::Vec3& offset, bool smooth);
  // How much `offset` is lengthened so that the configured view width fits the main camera's screen
  // at the followed node's distance: 1 when it fits already or no width is configured.
  float FramingScale(const eng::Vec3& offset) const;
  // Back and up so that a height of `height` stays in view: (0, y, -y), y >= initOffset.y.
  void SetViewZoom(float height);
  void ShakeCamera(float power);
  // The followed node's world position, or the origin without a target.
  eng::Vec3 GetTargetPosition() const;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static CameraFollower* instance_;
  eng::Camera* mainCam_ = nullptr;
  eng::Tween offsetTween_;
};

}  // namespace game
