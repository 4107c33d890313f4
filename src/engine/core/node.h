// Node: one object of the scene graph, with a name, active state, layer, tag, transform,
// ordered children and components. Nodes belong to a World, which owns the roots.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng {

class Component;
class World;

class Node : public Object {
 public:
  ~Node() override;

  World& GetWorld() const { return *world_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer);
  void SetLayerRecursively(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  // Destroy() was called; the node goes at the end of the frame.
  bool IsDestroying() const { return destroying_; }

  // Hierarchy.
  Node* Parent() const { return parent_; }
  void SetParent(Node* parent, bool worldPositionStays = true);
  Node* CreateChild(std::string name);
  size_t ChildCount() const { return children_.size(); }
  // An index past the end gives null. The pointer is borrowed: the unique_ptr stays in children_.
  Node* Child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsChildOf(const Node& ancestor) const;  // true for the node itself too
  Node* Root();
  // "A/B/C": children by name, inactive included; null when a step is missing.
  Node* Find(std::string_view path) const;
  // Path from the root, "Root/A/B".
  std::string Path() const;

  // Components.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args);
  Component* AddComponent(std::unique_ptr<Component> component);
  // Counts every held component, even one whose destroyed_ flag is set, whereas the GetComponent
  // family skips those. The two can therefore disagree while a node is being torn down.
  size_t ComponentCount() const { return components_.size(); }
  Component* ComponentAt(size_t index) const { return index < components_.size() ? components_[index].get() : nullptr; }
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  // The node itself first, then its subtree depth first.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // The node itself first, then its ancestors.
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

  // Local transform.
  const Vec3& LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p);
  const Quat& LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q);
  const Vec3& LocalScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s);
  Vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const Vec3& degrees);
  void SetLocalPositionAndRotation(const Vec3& p, const Quat& q);

  // World transform.
  Vec3 Position() const;
  void SetPosition(const Vec3& p);
  Quat Rotation() const;
  void SetRotation(const Quat& q);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 EulerAngles() const;
  void SetEulerAngles(const Vec3& degrees);
  Vec3 LossyScale() const;
  // Returns a reference to the cached matrix, which a later call rebuilds in place after a change.
  // Copy the result if the old value is still needed once the node has moved.
  const Mat4& LocalToWorldMatrix() const;
  Mat4 WorldToLocalMatrix() const;

  Vec3 Forward() const;
  Vec3 Right() const;
  Vec3 Up() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const;
  Vec3 InverseTransformDirection(const Vec3& d) const;
  void Translate(const Vec3& delta, bool worldSpace = false);
  void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
  void LookAt(const Vec3& worldPoint, const Vec3& up = kUp);

  // Grows every time the world transform of this node changes (its own or an ancestor's).
  unsigned TransformVersion() const { return transformVersion_; }

  // A system that mirrors nodes (physics) watches them: while a node has a watcher, a change of its world
  // transform (its own or an ancestor's, once the node was read since the last) or of its layer puts it
  // once on its world's list of changed nodes (World::TakeChangedNodes).
  void Watch() { ++watchers_; }
  void Unwatch();

 private:
  friend class World;
  friend class Component;
  Node(World& world, std::string name);

  void MarkTransformDirty();
  void UpdateActiveInHierarchy(bool parentActive);
  void AwakeAndEnable();
  void DisableAll();
  Component* AttachComponent(std::unique_ptr<Component> c);
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  // Starts false although activeSelf_ starts true: World::CreateNode links the node first and then
  // calls UpdateActiveInHierarchy with the parent's state, so the value is settled only once the
  // node has its place in the tree.
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  // Null marks a root. World::Detach then searches the world's roots instead of a parent's
  // children, and the world transform equals the local one.
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;

  Vec3 localPosition_{0.0f};
  Quat localRotation_ = IdentityQuat();
  Vec3 localScale_{1.0f};
  mutable Mat4 localToWorld_{1.0f};
  mutable bool worldDirty_ = true;
  unsigned transformVersion_ = 0;
  unsigned watchers_ = 0;
  int changedSlot_ = -1;  // index in the world's changed list, -1 when not on it
};

template <typename T, typename... Args>
T* Node::AddComponent(Args&&... args) {
  return static_cast<T*>(AttachComponent(Component::Make<T>(std::forward<Args>(args)...)));
}

// Returns the first match in components_ order. The dynamic_cast lets T be a base class or an
// interface as well as the exact type, and components already marked destroyed_ are passed over
// even though they are still in the list.
template <typename T>
T* Node::GetComponent() const {
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> Node::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

// Appends matches to out without clearing it, which lets the whole recursion share one vector. A
// node's own components come before those of its children, and children are visited in sibling
// order.
template <typename T>
void Node::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
  // Returning here prunes the whole branch, not just this node: nothing below an inactive node is
  // active in the hierarchy.
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (const auto& child : children_) {
    child->CollectInChildren(out, includeInactive, firstOnly);
    // Without this check the search would go on into the next siblings after a match and gather
    // more than one component.
    if (firstOnly && !out.empty()) return;
  }
}

template <typename T>
T* Node::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <typename T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, false);
  return out;
}

template <typename T>
T* Node::GetComponentInParent(bool includeInactive) const {
  for (const Node* n = this; n; n = n->parent_) {
    // An inactive node is skipped but the climb goes on. If this node is switched off under an
    // active parent, the parent's components are still found.
    if (!includeInactive && !n->activeInHierarchy_) continue;
    if (T* t = n->GetComponent<T>()) return t;
  }
  return nullptr;
}

// Results are ordered from the nearest node outwards, and within one node by components_ order.
template <typename T>
std::vector<T*> Node::GetComponentsInParent(bool includeInactive) const {
  std::vector<T*> out;
  for (const Node* n = this; n; n = n->parent_) {
    if (!includeInactive && !n->activeInHierarchy_) continue;
    for (T* t : n->GetComponents<T>()) out.push_back(t);
  }
  return out;
}

// Defined here rather than with Component because the body needs the complete Node type. It
// searches the siblings on the same node, so the component itself can be the result.
template <typename T>
T* Component::GetComponent() const {
  return node_->GetComponent<T>();
}

}  // namespace eng
