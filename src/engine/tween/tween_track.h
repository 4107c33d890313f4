// What a tween animates: reads its start when it begins and writes the value for an eased progress.
// A track whose node is gone reports it, and the tween dies without touching the node. A tween holds
// its track by value (AnyTrack), so a reused tween state makes no allocation for it.
#pragma once

#include <functional>
#include <memory>
#include <variant>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"

namespace eng::detail {

enum class NodeChannel { Position, LocalPosition, Scale };

class NodeVectorTrack {
 public:
  NodeVectorTrack(Node& node, NodeChannel channel, const Vec3& end) : node_(&node), channel_(channel), end_(end) {}
  bool Capture();
  bool Apply(float e);

 private:
  Ref<Node> node_;
  NodeChannel channel_;
  Vec3 start_{0.0f};
  Vec3 end_;
};

// Turns the short way: the end is flipped into the start's hemisphere when the tween begins.
class NodeRotationTrack {
 public:
  NodeRotationTrack(Node& node, bool local, const Quat& end) : node_(&node), local_(local), end_(end) {}
  bool Capture();
  bool Apply(float e);

 private:
  Ref<Node> node_;
  bool local_;
  Quat start_ = IdentityQuat();
  Quat end_;
};

// Moves along the straight line to the end and adds `jumps` arcs of height `power` above it (world up,
// or the parent's up for a local jump); each arc returns to the line, the last one at the end.
class NodeJumpTrack {
 public:
  NodeJumpTrack(Node& node, bool local, const Vec3& end, float power, int jumps)
      : node_(&node), local_(local), end_(end), power_(power), jumps_(jumps < 1 ? 1 : jumps) {}
  bool Capture();
  bool Apply(float e);

 private:
  Ref<Node> node_;
  bool local_;
  Vec3 start_{0.0f};
  Vec3 end_;
  float power_;
  int jumps_;
};

float LerpValue(float a, float b, float e);
int LerpValue(int a, int b, float e);  // rounded to the nearest
Vec3 LerpValue(const Vec3& a, const Vec3& b, float e);
Color LerpValue(const Color& a, const Color& b, float e);

// Any property reached through a getter and a setter.
template <typename T>
class PropertyTrack {
 public:
  PropertyTrack(std::function<T()> getter, std::function<void(T)> setter, T end)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}
  bool Capture() {
    start_ = getter_();
    return true;
  }
  bool Apply(float e) {
    setter_(LerpValue(start_, end_, e));
    return true;
  }

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T start_{};
  T end_;
};

// Every track a tween can hold; monostate for a sequence, which has none.
using AnyTrack = std::variant<std::monostate, NodeVectorTrack, NodeRotationTrack, NodeJumpTrack, PropertyTrack<float>,
                              PropertyTrack<int>, PropertyTrack<Vec3>, PropertyTrack<Color>>;

// Reads the start value; false when the target is gone.
bool CaptureTrack(AnyTrack& track);
// Writes the value at eased progress `e` (0 start, 1 end); false when the target is gone.
bool ApplyTrack(AnyTrack& track, float e);

}  // namespace eng::detail
