/*
 * Stores child nodes in the order they were added and finds them by scanning their names.
 * GetOrAddChild returns an existing child before making one, which keeps names unique among
 * siblings.
 */
#include "framework/data_node/data_node.h"

#include <algorithm>

#include "engine/core/log.h"

namespace fw {

DataNode::DataNode(std::string name, DataNode* parent) : name_(std::move(name)), parent_(parent) {}

std::string DataNode::FullName() const {
  // The root adds nothing to the path: for B under A under the root, A gets "" from the root and
  // returns "A", and B returns "A.B".
  if (!parent_) return {};
  std::string above = parent_->FullName();
  return above.empty() ? name_ : above + "." + name_;
}

DataNode* DataNode::GetChild(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }

DataNode* DataNode::GetChild(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) return child.get();
  }
  return nullptr;
}

DataNode* DataNode::GetOrAddChild(std::string_view name) {
  if (!IsValidName(name)) {
    eng::Log::Error("Data node name '{}' is invalid.", name);
    return nullptr;
  }
  if (DataNode* existing = GetChild(name)) return existing;
  // The vector may move its elements here, but it holds only owning pointers, so the nodes
  // themselves stay where they are.
  children_.push_back(std::make_unique<DataNode>(std::string(name), this));
  return children_.back().get();
}

bool DataNode::RemoveChild(std::string_view name) {
  auto it = std::find_if(children_.begin(), children_.end(), [name](const auto& c) { return c->name_ == name; });
  if (it == children_.end()) return false;
  // Destroys the child's whole subtree and shifts later siblings down one index.
  children_.erase(it);
  return true;
}

void DataNode::Clear() {
  value_.reset();
  children_.clear();
}

bool DataNode::IsValidName(std::string_view name) {
  return !name.empty() && name.find_first_of("./") == std::string_view::npos;
}

}  // namespace fw
