// The in-memory data tree: values that live only while the game runs, reached by a path of node
// names separated by '.' or '/' ("A.B.C", "A/B/C" and "A.B/C" are the same node). The empty path
// is the root. A path with an empty name in it ("A..B", ".A", "A/") is refused with a logged error.
#pragma once

#include <string_view>

#include "framework/data_node/data_node.h"

namespace fw {

class DataNodeManager {
 public:
  DataNodeManager();

  DataNode* Root() { return &root_; }
  // Null when a node on the path is missing or the path is invalid.
  const DataNode* GetNode(std::string_view path) const;
  DataNode* GetNode(std::string_view path) {
    return const_cast<DataNode*>(static_cast<const DataNodeManager*>(this)->GetNode(path));
  }
  // Creates the missing nodes along the path; null only for an invalid path.
  DataNode* GetOrAddNode(std::string_view path);
  // Removes the node with its subtree; false when it is missing. The root is not removable.
  bool RemoveNode(std::string_view path);

  // The value at `path` if the node exists and holds a T, else `fallback`; creates nothing.
  template <typename T>
  T GetData(std::string_view path, T fallback = T{}) const {
    const DataNode* node = GetNode(path);
    return node ? node->GetData<T>(std::move(fallback)) : fallback;
  }
  // Creates the node if needed; false for an invalid path.
  bool SetData(std::string_view path, DataNodeValue value);

  // Removes every node below the root and the root's value.
  void Clear() { root_.Clear(); }

 private:
  DataNode root_;
};

}  // namespace fw
