/*
 * Computes rotations, angles and limited steps for axes with y up and z forward. The functions
 * share no state; they take and return degrees and convert to radians only around the
 * trigonometry. Several test for a near-zero length or span before dividing and then return a
 * fixed answer or one of their inputs.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace eng {

Quat Euler(const Vec3& degrees) {
  Vec3 r = glm::radians(degrees);
  Quat qx = glm::angleAxis(r.x, kRight);
  Quat qy = glm::angleAxis(r.y, kUp);
  Quat qz = glm::angleAxis(r.z, kForward);
  return qy * qx * qz;
}

Vec3 EulerAngles(const Quat& q) {
  // Inverse of Euler(): rotation = Ry * Rx * Rz.
  Mat4 m = glm::mat4_cast(glm::normalize(q));
  // In Ry * Rx * Rz this element is -sin(x); the clamp keeps rounding from pushing asin out of its
  // range.
  float sx = -m[2][1];
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // With x near 90 or -90 degrees, yaw and roll turn about the same axis, so z is set to 0 and y
    // carries the whole turn.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  Vec3 d = glm::degrees(Vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    d[i] = std::fmod(d[i], 360.0f);
    if (d[i] < 0.0f) d[i] += 360.0f;
  }
  return d;
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  float len = glm::length(forward);
  if (len < 1e-6f) return IdentityQuat();
  Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Looking straight along `up`: any right axis will do.
    r = glm::cross(std::abs(f.z) < 0.9f ? kForward : kRight, f);
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quat AngleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

float Angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the abs; the min keeps rounding from handing acos a
  // value above 1.
  float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return glm::degrees(2.0f * std::acos(d));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle <= 1e-4f) return to;
  // With 90 degrees to go and maxDegrees at 30, t is 1/3.
  float t = std::min(1.0f, maxDegrees / angle);
  return glm::slerp(from, to, t);
}

float Angle(const Vec3& from, const Vec3& to) {
  float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-12f) return 0.0f;
  float c = std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
  return glm::degrees(std::acos(c));
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  float unsignedAngle = Angle(from, to);
  // About kUp, kForward to kRight gives 90 and kRight to kForward gives -90.
  float sign = glm::dot(axis, glm::cross(from, to)) < 0.0f ? -1.0f : 1.0f;
  return unsignedAngle * sign;
}

float MoveTowards(float current, float target, float maxDelta) {
  // Landing on the target avoids overshoot: from 0 to 10 by 3 the steps are 3, 6, 9, 10.
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  Vec3 d = target - current;
  float dist = glm::length(d);
  if (dist <= maxDelta || dist < 1e-9f) return target;
  return current + d / dist * maxDelta;
}

float DeltaAngle(float current, float target) {
  float d = std::fmod(target - current, 360.0f);
  // fmod keeps the sign of the difference, so both ends need wrapping: 350 to 10 gives -340, which
  // becomes 20.
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

// The sum is not wrapped: 350 to 10 at t = 0.5 gives 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float InverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  // A falling range works too: a = 10, b = 0, v = 2.5 gives 0.75.
  return Clamp01((v - a) / (b - a));
}

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
  float len = glm::length(v);
  if (len <= maxLength || len < 1e-9f) return v;
  return v / len * maxLength;
}

}  // namespace eng
