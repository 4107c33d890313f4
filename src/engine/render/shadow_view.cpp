/*
 * Fits a sphere around the eight corners of the camera's view, cut off at the shadow distance, and
 * builds an orthographic light view around it. A sphere keeps its size however the camera turns,
 * so the world size of a texel holds steady. The matrices, depth range and far depth derive from
 * the same radius and snapped centre and must change together.
 */
#include "engine/render/shadow_view.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"

namespace eng {

namespace {
// Casters this far behind the fitted sphere, towards the light, still throw their shadow into it.
constexpr float kCasterMargin = 60.0f;
}  // namespace

ShadowView FitShadowView(const Camera& camera, const Vec3& lightDirection, float shadowDistance, int resolution) {
  const float nearD = camera.NearClipPlane();
  // Keeps the slice at least 0.01 deep, even when the shadow distance is nearer than the near
  // plane.
  const float farD = std::max(nearD + 0.01f, std::min(camera.FarClipPlane(), shadowDistance));
  Vec3 corners[8];
  int i = 0;
  for (float d : {nearD, farD}) {
    for (float y : {0.0f, 1.0f}) {
      for (float x : {0.0f, 1.0f}) corners[i++] = camera.ViewportToWorldPoint(Vec3(x, y, d));
    }
  }
  Vec3 centre(0.0f);
  for (const Vec3& c : corners) centre += c;
  centre /= 8.0f;
  float radius = 0.0f;
  for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
  radius = std::max(radius, 0.5f);

  const Vec3 forward = glm::normalize(lightDirection);
  // Near vertical, kUp is almost parallel to the light and cannot fix the roll, so kForward takes
  // over.
  const Quat rotation = LookRotation(forward, std::abs(forward.y) > 0.99f ? kForward : kUp);
  const Vec3 right = rotation * kRight, up = rotation * kUp;
  // Snap the centre to the map's texel grid in the light's plane.
  const float texelWorld = 2.0f * radius / static_cast<float>(resolution);
  // With radius 16 and resolution 64 a texel is 0.5 wide, so a coordinate of 1.3 snaps to 1.0.
  const float cx = std::floor(glm::dot(centre, right) / texelWorld) * texelWorld;
  const float cy = std::floor(glm::dot(centre, up) / texelWorld) * texelWorld;
  const float cz = glm::dot(centre, forward);
  const Vec3 snapped = right * cx + up * cy + forward * cz;

  const Vec3 eye = snapped - forward * (radius + kCasterMargin);
  const Mat4 flip = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));
  const Mat4 view = flip * glm::mat4_cast(glm::inverse(rotation)) * glm::translate(Mat4(1.0f), -eye);
  // Ends at the sphere's far side: for radius 20 the eye sits 80 before the centre and the range
  // is 100.
  const float depthRange = 2.0f * radius + kCasterMargin;
  const Mat4 projection = glm::ortho(-radius, radius, -radius, radius, 0.0f, depthRange);

  ShadowView out;
  out.viewProjection = projection * view;
  const Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
  out.textureMatrix = bias * out.viewProjection;
  out.texel = 1.0f / static_cast<float>(resolution);
  out.depthPerTexel = texelWorld / depthRange;
  out.direction = forward;
  out.farDepth = glm::dot(eye, forward) + depthRange;
  out.texelWorld = texelWorld;
  return out;
}

}  // namespace eng
