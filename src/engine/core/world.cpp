/*
 * Runs a world's frame and keeps its node tree, live components, hooks and destroy queues
 * consistent while game code changes them from inside callbacks. Live lists and hooks are not
 * shortened when something leaves: the entry is nulled or marked and dropped later, so a pass in
 * progress keeps its indices. Queues of starts and destroys are swapped out before they are worked
 * through, so new requests land in a fresh list. Step sets the clocks first, calls the phases in
 * order, and deletes queued objects and removed hooks last.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/log.h"

namespace eng {

namespace {
// Fixed steps are counted in float seconds; this keeps 50 frames of 0.02 s at exactly 50 steps.
constexpr float kStepEpsilon = 1e-6f;
}  // namespace

// The scheduler keeps a reference to time_, which is declared before it and so is built earlier
// and destroyed later.
World::World() : routines_(time_) {}

World::~World() {
  // Routines end while the components they run on still exist.
  routines_.StopAll();
  while (!roots_.empty()) DestroyNow(roots_.back().get());
  // Later slots may use earlier ones, so they go first.
  for (size_t i = systems_.size(); i-- > 0;) systems_[i].reset();
}

void World::TakeChangedNodes(std::vector<Node*>& out) {
  out.clear();
  out.swap(changed_);
  std::erase(out, nullptr);
  // With the slot cleared, the next change puts the node on the list again.
  for (Node* n : out) n->changedSlot_ = -1;
}

void World::NoteChanged(Node& node) {
  if (node.changedSlot_ >= 0) return;
  node.changedSlot_ = static_cast<int>(changed_.size());
  changed_.push_back(&node);
}

// Leaves a null instead of erasing, because erasing would shift later nodes away from their stored
// changedSlot_.
void World::ForgetChanged(Node& node) {
  if (node.changedSlot_ < 0) return;
  changed_[static_cast<size_t>(node.changedSlot_)] = nullptr;
  node.changedSlot_ = -1;
}

WorldSystem& World::FillSlot(SystemSlot slot, std::unique_ptr<WorldSystem> system) {
  auto& held = systems_[static_cast<size_t>(slot)];
  // Only a system whose constructor reached for its own slot gets here with the slot filled.
  if (held) {
    Log::Error("World system slot {} was filled while its system was being made", static_cast<size_t>(slot));
    // The first system stays, since references to it may already be held; the newcomer is deleted
    // with the parameter.
    return *held;
  }
  held = std::move(system);
  return *held;
}

Node* World::CreateNode(std::string name, Node* parent) {
  std::unique_ptr<Node> node(new Node(*this, std::move(name)));
  Node* raw = node.get();
  raw->parent_ = parent;
  if (parent) {
    parent->children_.push_back(std::move(node));
  } else {
    roots_.push_back(std::move(node));
  }
  raw->UpdateActiveInHierarchy(parent ? parent->ActiveInHierarchy() : true);
  return raw;
}

// For "A/B/C" a root named "A" is asked for "B/C". Roots may share a name, so a failed search goes
// on to the next one.
Node* World::FindNode(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (const auto& r : roots_) {
    if (r->Name() != first) continue;
    if (slash == std::string_view::npos) return r.get();
    if (Node* n = r->Find(path.substr(slash + 1))) return n;
  }
  return nullptr;
}

namespace {
// Depth first, parent before children; an inactive node hides its whole subtree. With firstOnly,
// `out` must start empty, as any content ends the search.
void CollectTagged(Node* n, std::string_view tag, std::vector<Node*>& out, bool firstOnly) {
  if (!n->ActiveInHierarchy()) return;
  if (n->CompareTag(tag)) {
    out.push_back(n);
    if (firstOnly) return;
  }
  for (size_t i = 0; i < n->ChildCount(); ++i) {
    CollectTagged(n->Child(i), tag, out, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}
}  // namespace

Node* World::FindWithTag(std::string_view tag) const {
  std::vector<Node*> out;
  for (const auto& r : roots_) {
    CollectTagged(r.get(), tag, out, true);
    if (!out.empty()) return out.front();
  }
  return nullptr;
}

std::vector<Node*> World::FindNodesWithTag(std::string_view tag) const {
  std::vector<Node*> out;
  for (const auto& r : roots_) CollectTagged(r.get(), tag, out, false);
  return out;
}

void World::Destroy(Node* node) {
  if (!node || node->destroying_) return;
  node->destroying_ = true;
  destroyNodes_.emplace_back(node);
}

void World::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  // Nothing marks the component as queued, so it may be queued twice; the second Ref reads null
  // once the first has deleted it.
  destroyComponents_.emplace_back(component);
}

void World::DestroyImmediate(Node* node) {
  if (node) DestroyNow(node);
}

int World::AddHook(Phase phase, Hook hook) {
  int token = nextHookToken_++;
  hooks_.push_back(std::make_unique<HookEntry>(HookEntry{token, phase, std::move(hook)}));
  return token;
}

void World::RemoveHook(int token) {
  // Only marked: the hook may be the one running; it is dropped at the end of the frame.
  for (auto& h : hooks_) {
    if (h->token == token) h->token = 0;
  }
}

void World::RunHooks(Phase phase) {
  // Hooks added during the pass wait for the next one.
  const size_t n = hooks_.size();
  for (size_t i = 0; i < n; ++i) {
    HookEntry& h = *hooks_[i];
    if (h.phase == phase && h.token != 0) h.hook();
  }
}

void World::RegisterLive(Component& c) {
  for (int k = 0; k < 3; ++k) {
    // Bit k selects list k: updateHooks_ of 5 (binary 101) joins lists 0 and 2, FixedUpdate and
    // LateUpdate.
    if (!(c.updateHooks_ & (1 << k))) continue;
    c.updateSlots_[k] = static_cast<int>(live_[k].size());
    live_[k].push_back(&c);
  }
  if (!c.started_) pendingStart_.emplace_back(&c);
}

void World::UnregisterLive(Component& c) {
  for (int k = 0; k < 3; ++k) {
    auto& list = live_[k];
    const int slot = c.updateSlots_[k];
    if (slot >= 0 && slot < static_cast<int>(list.size()) && list[static_cast<size_t>(slot)] == &c) {
      list[static_cast<size_t>(slot)] = nullptr;
      liveHoles_[k] = true;
    }
    c.updateSlots_[k] = -1;
  }
}

// Closes the holes and keeps the order: [A, null, B] becomes [A, B] and B's slot goes from 2 to 1.
// Run only before a pass, since it moves entries.
void World::CompactLive(int k) {
  if (!liveHoles_[k]) return;
  auto& list = live_[k];
  size_t w = 0;
  for (size_t r = 0; r < list.size(); ++r) {
    if (!list[r]) continue;
    list[w] = list[r];
    list[w]->updateSlots_[k] = static_cast<int>(w);
    ++w;
  }
  list.resize(w);
  liveHoles_[k] = false;
}

template <typename F>
void World::ForEachLive(int k, F&& call) {
  CompactLive(k);
  // Components enabled during the pass wait for the next one.
  const auto& list = live_[k];
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    if (Component* c = list[i]) call(*c);
  }
}

// Start may make more components live; they queue for another round of the loop. One that is not
// live now is dropped here and queued again by RegisterLive.
void World::RunPendingStarts() {
  while (!pendingStart_.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(pendingStart_);
    for (auto& ref : batch) {
      Component* c = ref.Get();
      if (!c || !c->live_ || c->started_) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

void World::Step(float realDeltaSeconds) {
  if (realDeltaSeconds < 0.0f) realDeltaSeconds = 0.0f;
  Time& t = time_;
  ++t.frameCount_;
  t.unscaledDelta_ = realDeltaSeconds;
  t.unscaledTime_ += realDeltaSeconds;
  // The cap comes before the scale: a 1 s stall at scale 1 gives 1/3 s of game time, hence 16
  // fixed steps with about 0.013 s carried over, while unscaled time gains the full second.
  t.delta_ = std::min(realDeltaSeconds, Time::kMaxDeltaTime) * t.timeScale_;
  t.time_ += t.delta_;

  RunHooks(Phase::Input);
  RunPendingStarts();

  t.fixedAccumulator_ += t.delta_;
  while (t.fixedAccumulator_ + kStepEpsilon >= Time::kFixedDeltaTime) {
    // May go just below zero when the epsilon let the step through; the next frame makes up for
    // it.
    t.fixedAccumulator_ -= Time::kFixedDeltaTime;
    t.fixedTime_ += Time::kFixedDeltaTime;
    t.inFixedStep_ = true;
    ForEachLive(0, [](Component& c) { c.FixedUpdate(); });
    RunHooks(Phase::FixedStep);
    // Cleared before the pending starts, so Start reads the frame's clock, not the fixed step's.
    t.inFixedStep_ = false;
    RunPendingStarts();
  }

  ForEachLive(1, [](Component& c) { c.Update(); });
  routines_.RunFrame();
  RunHooks(Phase::Tween);
  ForEachLive(2, [](Component& c) { c.LateUpdate(); });
  RunHooks(Phase::PostLateUpdate);
  RunHooks(Phase::Layout);
  if (drawing_) RunHooks(Phase::Render);
  routines_.RunEndOfFrame();
  ProcessDestroys();
  std::erase_if(hooks_, [](const std::unique_ptr<HookEntry>& h) { return h->token == 0; });
}

void World::RunFrames(int frames, float realDeltaSeconds) {
  for (int i = 0; i < frames; ++i) Step(realDeltaSeconds);
}

void World::ProcessDestroys() {
  // OnDestroy may queue further destroys, so this repeats until both queues are empty.
  while (!destroyNodes_.empty() || !destroyComponents_.empty()) {
    std::vector<Ref<Component>> comps;
    comps.swap(destroyComponents_);
    for (auto& ref : comps) {
      if (Component* c = ref.Get()) DestroyComponentNow(c);
    }
    std::vector<Ref<Node>> nodes;
    nodes.swap(destroyNodes_);
    for (auto& ref : nodes) {
      if (Node* n = ref.Get()) DestroyNow(n);
    }
  }
}

void World::CallOnDestroy(Node& node) {
  for (size_t i = 0; i < node.components_.size(); ++i) {
    Component* c = node.components_[i].get();
    if (c->destroyed_) continue;
    // Set before the callback, so a Destroy of this component from within OnDestroy is ignored and
    // OnDestroy runs once.
    c->destroyed_ = true;
    if (c->awoken_) c->OnDestroy();
  }
  for (size_t i = 0; i < node.children_.size(); ++i) CallOnDestroy(*node.children_[i]);
}

// OnDestroy reaches the whole subtree before any of it is deleted, so callbacks can still use
// their parents, children and sibling components.
void World::DestroyNow(Node* node) {
  node->destroying_ = true;
  node->UpdateActiveInHierarchy(false);
  CallOnDestroy(*node);
  std::unique_ptr<Node> owned = Detach(node);
  owned.reset();
}

void World::DestroyComponentNow(Component* c) {
  if (c->live_) {
    // Cleared ahead of OnDisable, so the component already counts as not live inside it. The erase
    // at the end deletes `c`, so nothing may use it afterwards.
    c->live_ = false;
    UnregisterLive(*c);
    c->OnDisable();
  }
  routines_.StopAll(*c);
  if (!c->destroyed_) {
    c->destroyed_ = true;
    if (c->awoken_) c->OnDestroy();
  }
  auto& list = c->node_->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
}

// Hands ownership to the caller, or null if the node is not listed. parent_ keeps its old value.
std::unique_ptr<Node> World::Detach(Node* node) {
  auto& list = node->parent_ ? node->parent_->children_ : roots_;
  auto it = std::find_if(list.begin(), list.end(), [node](const auto& p) { return p.get() == node; });
  if (it == list.end()) {
    Log::Error("Node '{}' is not in its parent's children", node->Name());
    return nullptr;
  }
  std::unique_ptr<Node> owned = std::move(*it);
  list.erase(it);
  return owned;
}

}  // namespace eng
