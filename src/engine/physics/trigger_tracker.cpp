#include "engine/physics/trigger_tracker.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigid_body.h"

namespace eng::physics_detail {

namespace {
std::uint64_t KeyOf(const Collider* a, const Collider* b) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a->InstanceId())) << 32) |
         static_cast<std::uint32_t>(b->InstanceId());
}

bool Involves(const auto& pair, const Collider* c) { return pair.a == c || pair.b == c; }

Node* BodyNodeOf(Collider& c) {
  if (const ColliderProxy* p = Access::Proxy(c)) return p->body ? &p->body->rb->GetNode() : nullptr;
  RigidBody* rb = c.AttachedRigidbody();
  return rb ? &rb->GetNode() : nullptr;
}
}  // namespace

void TriggerTracker::Found(Collider* a, Collider* b) {
  if (a->InstanceId() > b->InstanceId()) std::swap(a, b);
  found_.push_back({KeyOf(a, b), a, b});
}

void TriggerTracker::Deliver() {
  std::sort(found_.begin(), found_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
  found_.erase(std::unique(found_.begin(), found_.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
               found_.end());

  events_.clear();
  size_t i = 0;
  size_t j = 0;
  while (i < current_.size() || j < found_.size()) {
    if (j == found_.size() || (i < current_.size() && current_[i].key < found_[j].key)) {
      events_.push_back({Kind::Exit, current_[i++]});
    } else if (i == current_.size() || found_[j].key < current_[i].key) {
      events_.push_back({Kind::Enter, found_[j]});
      events_.push_back({Kind::Stay, found_[j++]});
    } else {
      events_.push_back({Kind::Stay, found_[j++]});
      ++i;
    }
  }
  current_.swap(found_);
  unsent_ = 0;

  // Exits of colliders that left between steps come first; each side must still exist.
  lateExitsNow_.clear();
  lateExitsNow_.swap(lateExits_);
  for (auto& late : lateExitsNow_) {
    Collider* a = late.a.Get();
    Collider* b = late.b.Get();
    if (!a || !b) continue;
    Send(Kind::Exit, *a, *b);
  }
  lateExitsNow_.clear();

  while (unsent_ < events_.size()) {
    const Event e = events_[unsent_++];
    if (!e.pair.a) continue;  // a collider of this pair left during delivery
    Send(e.kind, *e.pair.a, *e.pair.b);
  }
}

void TriggerTracker::Send(Kind kind, Collider& a, Collider& b) {
  // Either collider may be disabled or deleted by a callback; Forget then clears the later events and
  // breaks this one. Each node called is a collider's own or its body's, an ancestor of it: no node goes
  // before its collider has left.
  sendingA_ = &a;
  sendingB_ = &b;
  broken_ = false;
  auto sendSide = [&](Collider& self, Collider& other) {
    Node* own = &self.GetNode();
    Node* body = BodyNodeOf(self);
    if (!SendToNode(*own, kind, other)) return false;
    return !body || body == own || SendToNode(*body, kind, other);
  };
  if (sendSide(a, b)) sendSide(b, a);
  sendingA_ = nullptr;
  sendingB_ = nullptr;
}

bool TriggerTracker::SendToNode(Node& node, Kind kind, Collider& other) {
  const std::uint8_t hook = kind == Kind::Enter  ? Component::kTriggerEnter
                            : kind == Kind::Stay ? Component::kTriggerStay
                                                 : Component::kTriggerExit;
  for (size_t i = 0; i < node.ComponentCount(); ++i) {
    Component* c = node.ComponentAt(i);
    if (!(c->TriggerHooks() & hook) || !c->IsActiveAndEnabled()) continue;
    switch (kind) {
      case Kind::Enter:
        c->OnTriggerEnter(other);
        break;
      case Kind::Stay:
        c->OnTriggerStay(other);
        break;
      case Kind::Exit:
        c->OnTriggerExit(other);
        break;
    }
    if (broken_) return false;
  }
  return true;
}

void TriggerTracker::Forget(Collider* collider) {
  if (collider == sendingA_ || collider == sendingB_) broken_ = true;
  // A pair whose enter is among the events not sent yet never began for anyone: it gets no exit either.
  auto enterPending = [&](std::uint64_t key) {
    for (size_t k = unsent_; k < events_.size(); ++k) {
      if (events_[k].kind == Kind::Enter && events_[k].pair.key == key && events_[k].pair.a) return true;
    }
    return false;
  };
  for (const Pair& p : current_) {
    if (!Involves(p, collider) || enterPending(p.key)) continue;
    lateExits_.push_back({Ref<Collider>(p.a), Ref<Collider>(p.b)});
  }
  std::erase_if(current_, [&](const Pair& p) { return Involves(p, collider); });
  for (size_t k = unsent_; k < events_.size(); ++k) {
    if (Involves(events_[k].pair, collider)) events_[k].pair = {0, nullptr, nullptr};
  }
}

}  // namespace eng::physics_detail
