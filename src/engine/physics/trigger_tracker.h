// The overlaps of trigger pairs from one physics step to the next, and the enter / stay / exit callbacks
// that their changes give. Internal to the physics module.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"

namespace eng {
class Collider;
class Node;
}  // namespace eng

namespace eng::physics_detail {

class TriggerTracker {
 public:
  // One step's overlaps: Begin, Found for each (repeats are fine), then Deliver.
  void Begin() { found_.clear(); }
  void Found(Collider* a, Collider* b);
  void Deliver();

  // A collider that leaves the simulation: its overlaps end now, their exits come with the next Deliver.
  void Forget(Collider* collider);

  // The overlaps that the last Deliver kept.
  size_t PairCount() const { return current_.size(); }

 private:
  enum class Kind : std::uint8_t { Enter, Stay, Exit };
  struct Pair {
    std::uint64_t key;
    Collider* a;
    Collider* b;
  };
  struct Event {
    Kind kind;
    Pair pair;
  };
  struct LateExit {
    Ref<Collider> a;
    Ref<Collider> b;
  };

  void Send(Kind kind, Collider& a, Collider& b);
  // False once either collider of the pair has left.
  bool SendToNode(Node& node, Kind kind, Collider& other);

  std::vector<Pair> current_;
  std::vector<Pair> found_;
  std::vector<Pair> next_;
  std::vector<Event> events_;
  size_t unsent_ = 0;  // index of the first event not yet being sent; events_.size() between deliveries
  // The pair being sent, and whether a callback made either of its colliders leave meanwhile: a collider
  // always leaves (Forget) before it is deleted, so this is all the liveness a send needs.
  const Collider* sendingA_ = nullptr;
  const Collider* sendingB_ = nullptr;
  bool broken_ = false;
  std::vector<LateExit> lateExits_;
  std::vector<LateExit> lateExitsNow_;
};

}  // namespace eng::physics_detail
