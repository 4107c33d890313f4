/*
 * Resolves paths by splitting them into names and walking down from the root one child at a time.
 * GetNode stops at the first missing name, while GetOrAddNode creates it; RemoveNode and SetData
 * build on these two.
 */
#include "framework/data_node/data_node_manager.h"

#include <optional>
#include <vector>

#include "engine/core/log.h"

namespace fw {
namespace {

// Null for a path with an empty name in it; no names for the empty path (the root).
std::optional<std::vector<std::string_view>> SplitPath(std::string_view path) {
  std::vector<std::string_view> names;
  if (path.empty()) return names;
  size_t start = 0;
  while (true) {
    const size_t end = path.find_first_of("./", start);
    // For "A/" the first pass takes "A" and moves start to 2, the end of the text; the second pass
    // gets an empty name, and the path is refused.
    const std::string_view name = path.substr(start, end == std::string_view::npos ? end : end - start);
    if (name.empty()) {
      eng::Log::Error("Data node path '{}' is invalid.", path);
      return std::nullopt;
    }
    names.push_back(name);
    if (end == std::string_view::npos) return names;
    start = end + 1;
  }
}

}  // namespace

DataNodeManager::DataNodeManager() : root_("<Root>", nullptr) {}

const DataNode* DataNodeManager::GetNode(std::string_view path) const {
  const auto names = SplitPath(path);
  if (!names) return nullptr;
  const DataNode* node = &root_;
  for (std::string_view name : *names) {
    node = node->GetChild(name);
    if (!node) return nullptr;
  }
  return node;
}

DataNode* DataNodeManager::GetOrAddNode(std::string_view path) {
  // The whole path is split before the walk, so an invalid one creates no nodes.
  const auto names = SplitPath(path);
  if (!names) return nullptr;
  DataNode* node = &root_;
  // SplitPath yields only non-empty names without separators, which GetOrAddChild accepts, so
  // `node` does not become null.
  for (std::string_view name : *names) node = node->GetOrAddChild(name);
  return node;
}

bool DataNodeManager::RemoveNode(std::string_view path) {
  DataNode* node = GetNode(path);
  if (!node) return false;
  // The empty path leads here; the root has no parent, so the last line must not be reached with
  // it.
  if (node == &root_) {
    eng::Log::Error("The data node root can not be removed.");
    return false;
  }
  // The name belongs to the node being destroyed; RemoveChild finishes comparing it before it
  // erases.
  return node->Parent()->RemoveChild(node->Name());
}

bool DataNodeManager::SetData(std::string_view path, DataNodeValue value) {
  DataNode* node = GetOrAddNode(path);
  if (!node) return false;
  node->SetData(std::move(value));
  return true;
}

}  // namespace fw
