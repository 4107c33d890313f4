/*
 * Works out a camera's matrices and point conversions from its node's pose, its lens values and
 * its viewport rectangle. These are computed at each call, so a moved node or resized target shows
 * at once. Everything that depends on the view's size goes through TargetSize and ViewRect, which
 * keeps aspect, pixel rectangle and conversions in agreement. Screen and world points convert by
 * way of viewport points, and rays build on the same steps. Enabling and disabling enter and
 * remove the camera in its world's RenderSystem, where Main looks for it.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace eng {

namespace {

struct RectF {
  float x, y, width, height;
};

// The viewport rectangle in target pixels, kept inside the target.
RectF ViewRect(const ViewportRect& r, Vec2i target) {
  // The edges are clamped, not the size, so the part outside the target is cut off: x -0.25 with
  // width 1 gives edges 0 and 0.75, which is 600 pixels of an 800-pixel target.
  const float x0 = std::clamp(r.x, 0.0f, 1.0f), y0 = std::clamp(r.y, 0.0f, 1.0f);
  const float x1 = std::clamp(r.x + r.width, 0.0f, 1.0f), y1 = std::clamp(r.y + r.height, 0.0f, 1.0f);
  const float w = static_cast<float>(target.x), h = static_cast<float>(target.y);
  return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

}  // namespace

// At 180 degrees the tangent of the half angle has no finite value, and at 0 the view would have
// no size.
void Camera::SetFieldOfView(float degrees) { fieldOfView_ = std::clamp(degrees, 1e-3f, 179.0f); }

void Camera::SetOrthographicSize(float size) {
  // Written as a negation so that NaN is refused as well. Negative sizes pass and turn the picture
  // upside down and left to right.
  if (!(std::abs(size) > 1e-6f)) {
    Log::Warning("Camera '{}': orthographic size {} is kept at {}", GetNode().Name(), size, orthographicSize_);
    return;
  }
  orthographicSize_ = size;
}

void Camera::SetNearClipPlane(float d) { near_ = std::max(d, 1e-4f); }

// Stored as given; ProjectionMatrix keeps it beyond the near plane, so the two planes can be set
// in either order.
void Camera::SetFarClipPlane(float d) { far_ = d; }

Vec2i Camera::TargetSize() const {
  if (target_) return {target_->Width(), target_->Height()};
  const Screen& s = GetWorld().GetScreen();
  return {s.Width(), s.Height()};
}

PixelRect Camera::GetPixelRect() const {
  const RectF r = ViewRect(rect_, TargetSize());
  // Edges are rounded, not sizes, so neighbouring views meet without a gap or overlap: two halves
  // of a 101-pixel target get 0 to 51 and 51 to 101.
  const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
  const int x1 = static_cast<int>(std::lround(r.x + r.width)), y1 = static_cast<int>(std::lround(r.y + r.height));
  return {x0, y0, x1 - x0, y1 - y0};
}

float Camera::Aspect() const {
  const RectF r = ViewRect(rect_, TargetSize());
  // A view without area answers 1, which avoids a division by zero here and in the projection.
  return r.height > 0.0f && r.width > 0.0f ? r.width / r.height : 1.0f;
}

Mat4 Camera::WorldToCameraMatrix() const {
  const Node& n = GetNode();
  // The engine's +z forward becomes GL's -z: this mirror is what puts +x on the right.
  const Mat4 flip = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));
  // Read from the right: move the camera to the origin, undo its rotation, then mirror z. A point
  // 5 units in front ends at z = -5. The node's scale plays no part.
  return flip * glm::mat4_cast(glm::inverse(n.Rotation())) * glm::translate(Mat4(1.0f), -n.Position());
}

Mat4 Camera::ProjectionMatrix() const {
  // Equal planes would make the projection divide by zero.
  const float far = std::max(far_, near_ + 1e-3f);
  const float aspect = Aspect();
  if (orthographic_) {
    const float h = orthographicSize_, w = orthographicSize_ * aspect;
    return glm::ortho(-w, w, -h, h, near_, far);
  }
  return glm::perspective(glm::radians(fieldOfView_), aspect, near_, far);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  const Node& n = GetNode();
  // Example with a 90-degree field and aspect 2: local (5, 2.5, 5) has half sizes 10 across and 5
  // up, so it maps to (0.75, 0.75, 5). Behind a perspective camera the half sizes turn negative
  // and x and y come out mirrored, so callers must look at the sign of z.
  const Vec3 local = glm::inverse(n.Rotation()) * (world - n.Position());  // x right, y up, z forward
  const float aspect = Aspect();
  float hx, hy;
  if (orthographic_) {
    hy = orthographicSize_;
    hx = hy * aspect;
  } else {
    // Half the view's size at the point's distance; a point level with the camera maps to the centre.
    const float t = std::tan(glm::radians(fieldOfView_) * 0.5f) * local.z;
    hy = t;
    hx = t * aspect;
  }
  const float nx = hx != 0.0f ? local.x / hx : 0.0f;
  const float ny = hy != 0.0f ? local.y / hy : 0.0f;
  return {nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, local.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
  const Node& n = GetNode();
  const float aspect = Aspect();
  const float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
  // The half height at the wanted distance, undoing WorldToViewportPoint. In perspective a z of 0
  // gives the camera's own position whatever x and y are.
  float hy = orthographic_ ? orthographicSize_ : std::tan(glm::radians(fieldOfView_) * 0.5f) * v.z;
  const Vec3 local(nx * hy * aspect, ny * hy, v.z);
  return n.Position() + n.Rotation() * local;
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
  const RectF r = ViewRect(rect_, TargetSize());
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

// A view without width or height answers 0 on that axis.
Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
  const RectF r = ViewRect(rect_, TargetSize());
  return {r.width > 0.0f ? (s.x - r.x) / r.width : 0.0f, r.height > 0.0f ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vec2& viewport) const {
  const Vec3 origin = ViewportToWorldPoint(Vec3(viewport, near_));
  if (orthographic_) return {origin, glm::normalize(GetNode().Forward())};
  // Perspective rays spread from the camera's position, so near_ must be above zero for this
  // difference to have a direction. Orthographic rays all run parallel to the node's forward.
  return {origin, glm::normalize(origin - GetNode().Position())};
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
  return ViewportPointToRay(Vec2(ScreenToViewportPoint(Vec3(screen, 0.0f))));
}

Camera* Camera::Main(const World& world) {
  const RenderSystem* system = RenderSystem::Find(world);
  if (!system) return nullptr;
  for (Camera* c : system->Cameras()) {
    if (c->GetNode().CompareTag("MainCamera")) return c;
  }
  return nullptr;
}

// The texture is kept between frames and resized. A view without area answers null but leaves an
// existing texture in place, and a failed creation is tried again at the next call.
RenderTexture* Camera::PrepareDepthTexture(int width, int height) {
  if (width < 1 || height < 1) return nullptr;
  if (!depthTexture_) {
    depthTexture_ = RenderTexture::Create(width, height, RenderTexture::Kind::Depth);
    if (depthTexture_) depthTexture_->SetName(GetNode().Name() + " depth");
  } else {
    depthTexture_->Resize(width, height);
  }
  return depthTexture_.get();
}

void Camera::OnEnable() { RenderSystem::Of(GetWorld()).AddCamera(this); }

void Camera::OnDisable() {
  // Looks the system up with Find, since there may be none left to leave.
  if (RenderSystem* system = RenderSystem::Find(GetWorld())) system->RemoveCamera(this);
}

}  // namespace eng
