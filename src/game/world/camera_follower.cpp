/*
 * Drives a virtual camera by its follow offset: a table row or a zoom height gives an offset,
 * which is lengthened to fit the configured width and then set at once or tweened. Every offset
 * change goes through SwitchCameraView, so framing and the cancelling of an earlier tween apply to
 * all of them. Awake must run before the methods that use the main camera, which otherwise skip
 * that part.
 */
#include "game/world/camera_follower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/rig/impulse_source.h"
#include "engine/rig/virtual_camera.h"
#include "engine/tween/tween_manager.h"
#include "framework/config/config_manager.h"
#include "framework/data_table/data_table_manager.h"
#include "game/core/gf.h"
#include "game/data/camera_view_table.h"

namespace game {

CameraFollower* CameraFollower::instance_ = nullptr;

void CameraFollower::Awake() {
  instance_ = this;
  mainCam_ = GetComponent<eng::Camera>();
}

void CameraFollower::OnDestroy() {
  // If another follower has already taken the slot in its own Awake, destroying this one leaves it
  // registered.
  if (instance_ == this) instance_ = nullptr;
}

void CameraFollower::OnEnable() {
  if (mainCam_) mainCam_->SetDepthTextureEnabled(enableDepthTex);
}

void CameraFollower::Start() {
  // The other cameras draw these: the interface, the shadow and the height-map camera.
  if (mainCam_) mainCam_->SetCullingMask(~eng::Layers::Mask({"UI", "ShadowCamera", "ShadowTexBG", "Brush"}));
}

void CameraFollower::SetFollowTarget(eng::Node* followTarget) {
  target.Reset(followTarget);
  if (followerVCamera) {
    followerVCamera->GetNode().SetActive(true);
    followerVCamera->SetLookAt(followTarget);
    followerVCamera->SetFollow(followTarget);
  }
  if (shadowVCamera) {
    shadowVCamera->SetFollow(followTarget);
    shadowVCamera->SetLookAt(followTarget);
  }
  // Perspective has to be set before the view, because FramingScale returns 1 for an orthographic
  // camera and the width would not be fitted.
  if (mainCam_) mainCam_->SetOrthographic(false);
  SetCameraView(1, false);
}

void CameraFollower::SetCameraView(int viewId, bool smooth) {
  const fw::DataTable<CameraViewTable>* table =
      GF::DataTable ? GF::DataTable->GetDataTable<CameraViewTable>() : nullptr;
  const CameraViewTable* row = table ? table->GetDataRow(viewId) : nullptr;
  if (!row) return;
  // The table's offset is kept unframed. It is the floor for SetViewZoom, whose result is framed
  // again in SwitchCameraView; storing the framed one would lengthen it twice.
  initOffset = row->FollowOffset();
  SwitchCameraView(row->FollowOffset(), smooth);
}

void CameraFollower::SwitchCameraView(const eng::Vec3& offset, bool smooth) {
  if (!followerVCamera) {
    eng::Log::Warning("CameraFollower: no follower virtual camera to move.");
    return;
  }
  // The latest view wins: an earlier switch still under way would pull the offset back.
  offsetTween_.Kill();
  eng::VirtualCamera* body = followerVCamera;
  const eng::Vec3 framed = offset * FramingScale(offset);
  if (!smooth) {
    body->SetFollowOffset(framed);
    return;
  }
  // Measured from wherever the killed tween left the offset: 1 unit away takes 0.5 seconds, 2
  // units or more take 1 second.
  const float duration = std::clamp(0.5f * glm::distance(body->FollowOffset(), framed), 0.0f, 1.0f);
  offsetTween_ = eng::TweenManager::Of(GetWorld())
                     .To<eng::Vec3>([body] { return body->FollowOffset(); },
                                    [body](eng::Vec3 v) { body->SetFollowOffset(v); }, framed, duration)
                     .SetTarget(body);
}

float CameraFollower::FramingScale(const eng::Vec3& offset) const {
  const float width = GF::Config ? GF::Config->GetFloat("CameraViewWidth", 0.0f) : 0.0f;
  if (!(width > 0.0f) || !mainCam_ || mainCam_->Orthographic()) return 1.0f;
  const float distance = glm::length(offset);
  const float halfFov = glm::radians(mainCam_->FieldOfView()) * 0.5f;
  // The field of view is taken as vertical, so the aspect turns the visible height into a width.
  // At distance 10, 60 degrees and aspect 0.5 about 5.77 is seen; a configured width of 8 then
  // gives a scale of about 1.39.
  const float seen = 2.0f * distance * std::tan(halfFov) * mainCam_->Aspect();
  // Never below 1, so a wide screen does not pull the camera nearer; a near-zero offset skips the
  // division.
  return seen > 1e-4f ? std::max(1.0f, width / seen) : 1.0f;
}

void CameraFollower::SetViewZoom(float height) {
  // The height plus its tan 15° share, never nearer than the view set from the table.
  const float y = std::max(initOffset.y, height * 1.2679492f);
  // Equal height and setback keep the offset at 45 degrees. A height of 10 gives about (0, 12.68,
  // -12.68) unless initOffset.y is larger.
  SwitchCameraView(eng::Vec3(0.0f, y, -y), true);
}

void CameraFollower::ShakeCamera(float power) {
  if (!followerVCamera) return;
  float strength = power;
  if (GF::Config) {
    // The scale comes before the cap: power 2 with scale 0.5 and a cap of 0.8 gives 1, then 0.8.
    strength *= GF::Config->GetFloat("CameraShakeScale", 1.0f);
    // Only a positive cap limits: a destruction should shake hard, not throw the view about.
    if (const float most = GF::Config->GetFloat("CameraShakeMax", 0.0f); most > 0.0f)
      strength = std::min(strength, most);
  }
  if (auto* impulse = followerVCamera->GetNode().GetComponent<eng::ImpulseSource>()) impulse->GenerateImpulse(strength);
}

eng::Vec3 CameraFollower::GetTargetPosition() const {
  const eng::Node* node = target.Get();
  return node ? node->Position() : eng::Vec3(0.0f);
}

}  // namespace game
