// One node of the in-memory data tree: a name, an optional value and ordered named children.
// A node owns its children; a pointer to a node stays valid until the node (or an ancestor) is
// removed or the tree is cleared.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data_node/data_node_value.h"

namespace fw {

class DataNode {
 public:
  DataNode(std::string name, DataNode* parent);
  DataNode(const DataNode&) = delete;
  DataNode& operator=(const DataNode&) = delete;

  const std::string& Name() const { return name_; }
  // Dotted path from below the root ("A.B.C"); empty for the root itself.
  std::string FullName() const;
  DataNode* Parent() const { return parent_; }

  bool HasData() const { return value_.has_value(); }
  const std::optional<DataNodeValue>& Data() const { return value_; }
  // The value if it holds a T, else `fallback`.
  template <typename T>
  T GetData(T fallback = T{}) const {
    if (value_) {
      if (const T* v = std::get_if<T>(&*value_)) return *v;
    }
    return fallback;
  }
  void SetData(DataNodeValue value) { value_ = std::move(value); }
  void ClearData() { value_.reset(); }

  size_t ChildCount() const { return children_.size(); }
  DataNode* GetChild(size_t index) const;
  DataNode* GetChild(std::string_view name) const;
  // Null (logged) for a name that is empty or holds a path separator.
  DataNode* GetOrAddChild(std::string_view name);
  bool RemoveChild(std::string_view name);
  // Drops the value and every child.
  void Clear();

  static bool IsValidName(std::string_view name);

 private:
  std::string name_;
  DataNode* parent_;
  std::optional<DataNodeValue> value_;
  std::vector<std::unique_ptr<DataNode>> children_;
};

}  // namespace fw
