/*
 * Moves scene nodes between parents and carries activation down the tree to their components. A
 * parent owns its children and the world owns the roots, so reparenting hands the node from one
 * list to another. SetActive and SetParent both go through UpdateActiveInHierarchy, which runs a
 * node's component callbacks before it visits the children. Callbacks may add components or switch
 * the node again, so the loops use indexes and recheck flags.
 */
#include "engine/core/node.h"

#include <algorithm>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {

Node::Node(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

Node::~Node() {
  // Children go first: their components may still talk to a body or canvas on this node.
  while (!children_.empty()) children_.pop_back();
  while (!components_.empty()) components_.pop_back();
  world_->ForgetChanged(*this);
}

void Node::Unwatch() {
  if (watchers_ > 0 && --watchers_ == 0) world_->ForgetChanged(*this);
}

void Node::SetLayer(int layer) {
  if (layer < 0 || layer >= Layers::kCount) {
    Log::Warning("Layer {} of node '{}' is outside 0..31", layer, name_);
    return;
  }
  if (layer == layer_) return;
  layer_ = layer;
  if (watchers_ > 0) world_->NoteChanged(*this);
}

void Node::SetLayerRecursively(int layer) {
  SetLayer(layer);
  for (auto& c : children_) c->SetLayerRecursively(layer);
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void Node::UpdateActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // Children depend on this result alone, so an unchanged one ends the walk. A node switched on
  // under an inactive parent stops here.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now) {
    AwakeAndEnable();
  } else {
    DisableAll();
  }
  // Passes the field, not the local value: a callback above may have switched this node again.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(activeInHierarchy_);
}

// Two passes, so the components already on the node are awake before this code calls the first
// OnEnable. awoken_ stays set when the node is disabled, which keeps Awake from running again on
// the next activation.
void Node::AwakeAndEnable() {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_ || c->awoken_) continue;
    c->awoken_ = true;
    c->Awake();
  }
  for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_ || !c->enabled_ || c->live_) continue;
    c->live_ = true;
    world_->RegisterLive(*c);
    c->OnEnable();
  }
}

void Node::DisableAll() {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->live_) {
      c->live_ = false;
      world_->UnregisterLive(*c);
      c->OnDisable();
    }
    world_->routines_.StopAll(*c);
  }
}

Component* Node::AddComponent(std::unique_ptr<Component> component) { return AttachComponent(std::move(component)); }

Component* Node::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->node_ = this;
  components_.push_back(std::move(c));
  // An inactive node only stores the component, and AwakeAndEnable wakes it later. The flags are
  // tested again after Awake, which may disable the component or the node.
  if (activeInHierarchy_) {
    raw->awoken_ = true;
    raw->Awake();
    if (raw->enabled_ && activeInHierarchy_ && !raw->live_ && !raw->destroyed_) {
      raw->live_ = true;
      world_->RegisterLive(*raw);
      raw->OnEnable();
    }
  }
  return raw;
}

bool Node::IsChildOf(const Node& ancestor) const {
  for (const Node* n = this; n; n = n->parent_) {
    if (n == &ancestor) return true;
  }
  return false;
}

Node* Node::Root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) {
    Log::Error("Can not put node '{}' under its own descendant '{}'", name_, parent->name_);
    return;
  }
  // Read while the old parent still applies; after the move the same calls would give other
  // values.
  const Vec3 pos = Position();
  const Quat rot = Rotation();
  const Vec3 scale = LossyScale();

  std::unique_ptr<Node> self = world_->Detach(this);
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(std::move(self));
  } else {
    world_->roots_.push_back(std::move(self));
  }
  MarkTransformDirty();
  if (worldPositionStays) {
    SetPosition(pos);
    SetRotation(rot);
    const Vec3 parentScale = parent ? parent->LossyScale() : Vec3(1.0f);
    Vec3 s = scale;
    // World scale 6 under a parent scale of 2 becomes local 3. A zero parent axis can not be
    // divided by, so the world value is kept there.
    for (int i = 0; i < 3; ++i) s[i] = parentScale[i] != 0.0f ? scale[i] / parentScale[i] : scale[i];
    SetLocalScale(s);
  }
  // Comes last, so callbacks see the final parent and transform.
  UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
}

Node* Node::CreateChild(std::string name) { return world_->CreateNode(std::move(name), this); }

int Node::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : world_->roots_;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return static_cast<int>(i);
  }
  return -1;
}

void Node::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : world_->roots_;
  int from = SiblingIndex();
  if (from < 0) return;
  int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from == to) return;
  std::unique_ptr<Node> self = std::move(list[from]);
  list.erase(list.begin() + from);
  // The index counts after the removal: moving A to 2 in A B C D leaves B C D, then gives B C A D.
  list.insert(list.begin() + to, std::move(self));
}

void Node::SetAsLastSibling() {
  const auto& list = parent_ ? parent_->children_ : world_->roots_;
  SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

// Empty parts are skipped, so "A//B" equals "A/B" and an empty path returns this node. The first
// child with a matching name is taken for good: a later namesake is not searched when the next
// step fails.
Node* Node::Find(std::string_view path) const {
  const Node* current = this;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (!part.empty()) {
      const Node* next = nullptr;
      for (const auto& c : current->children_) {
        if (c->name_ == part) {
          next = c.get();
          break;
        }
      }
      if (!next) return nullptr;
      current = next;
    }
    start = end + 1;
  }
  return const_cast<Node*>(current);
}

std::string Node::Path() const {
  std::string path = name_;
  for (const Node* n = parent_; n; n = n->parent_) path = n->name_ + "/" + path;
  return path;
}

}  // namespace eng
