/*
 * Reads start values and writes blended ones to nodes or properties. Capture must succeed before
 * Apply, which blends from the stored start. Node tracks look their node up again on every call
 * and return false once it is gone. Progress arrives already eased and may lie outside 0 to 1:
 * vectors and properties follow it, rotations stop at both ends and jumps at the far one.
 */
#include "engine/tween/tween_track.h"

#include <cmath>
#include <type_traits>

namespace eng::detail {

float LerpValue(float a, float b, float e) { return a + (b - a) * e; }

int LerpValue(int a, int b, float e) {
  // Worked in double, so the difference of two distant ints cannot overflow. Halves round away
  // from zero: 0 to 5 at 0.5 gives 3.
  return static_cast<int>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * e));
}

Vec3 LerpValue(const Vec3& a, const Vec3& b, float e) { return a + (b - a) * e; }

// Unclamped, unlike Color::Lerp, so a curve that overshoots keeps its shape.
Color LerpValue(const Color& a, const Color& b, float e) {
  return {a.r + (b.r - a.r) * e, a.g + (b.g - a.g) * e, a.b + (b.b - a.b) * e, a.a + (b.a - a.a) * e};
}

bool NodeVectorTrack::Capture() {
  Node* n = node_.Get();
  if (!n) return false;
  switch (channel_) {
    case NodeChannel::Position:
      start_ = n->Position();
      break;
    case NodeChannel::LocalPosition:
      start_ = n->LocalPosition();
      break;
    case NodeChannel::Scale:
      start_ = n->LocalScale();
      break;
  }
  return true;
}

bool NodeVectorTrack::Apply(float e) {
  Node* n = node_.Get();
  if (!n) return false;
  Vec3 v = LerpValue(start_, end_, e);
  switch (channel_) {
    case NodeChannel::Position:
      n->SetPosition(v);
      break;
    case NodeChannel::LocalPosition:
      n->SetLocalPosition(v);
      break;
    case NodeChannel::Scale:
      n->SetLocalScale(v);
      break;
  }
  return true;
}

bool NodeRotationTrack::Capture() {
  Node* n = node_.Get();
  if (!n) return false;
  start_ = local_ ? n->LocalRotation() : n->Rotation();
  // q and -q are the same rotation. Flipping on a negative dot keeps the end written at 1 on the
  // same side as the blended values before it.
  if (glm::dot(start_, end_) < 0.0f) end_ = -end_;
  return true;
}

bool NodeRotationTrack::Apply(float e) {
  Node* n = node_.Get();
  if (!n) return false;
  Quat q;
  if (e <= 0.0f) {
    q = start_;
  } else if (e >= 1.0f) {
    q = end_;
  } else {
    q = glm::normalize(glm::slerp(start_, end_, e));
  }
  if (local_) {
    n->SetLocalRotation(q);
  } else {
    n->SetRotation(q);
  }
  return true;
}

bool NodeJumpTrack::Capture() {
  Node* n = node_.Get();
  if (!n) return false;
  start_ = local_ ? n->LocalPosition() : n->Position();
  return true;
}

bool NodeJumpTrack::Apply(float e) {
  Node* n = node_.Get();
  if (!n) return false;
  Vec3 p;
  if (e >= 1.0f) {
    p = end_;
  } else {
    // With 2 jumps, e = 0.25 gives f = 0.5 and 4 * 0.5 * 0.5 = 1, the full `power_`; e = 0.5 gives
    // f = 0, back on the line.
    float phase = e * static_cast<float>(jumps_);
    float f = phase - std::floor(phase);
    p = LerpValue(start_, end_, e) + kUp * (power_ * 4.0f * f * (1.0f - f));
  }
  if (local_) {
    n->SetLocalPosition(p);
  } else {
    n->SetPosition(p);
  }
  return true;
}

bool CaptureTrack(AnyTrack& track) {
  return std::visit(
      [](auto& t) {
        // monostate has no Capture(), so the branch must be dropped at compile time. Returning
        // true lets a sequence begin.
        if constexpr (std::is_same_v<std::decay_t<decltype(t)>, std::monostate>) {
          return true;
        } else {
          return t.Capture();
        }
      },
      track);
}

bool ApplyTrack(AnyTrack& track, float e) {
  return std::visit(
      [e](auto& t) {
        if constexpr (std::is_same_v<std::decay_t<decltype(t)>, std::monostate>) {
          return true;
        } else {
          return t.Apply(e);
        }
      },
      track);
}

}  // namespace eng::detail
