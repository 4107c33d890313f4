/*
 * Loads the prefab trees a level is built from and makes each one a self-contained JSON tree. Load
 * reads the stone table first, because its rows add the stone prefabs to the list of looks;
 * LoadLook then parses each file, and Inline folds the prefabs nested in it into the tree. Node
 * references are kept as paths from a tree's root, so when a tree moves under another node, in
 * Inline or PlaceLook, RewriteTree puts the new location in front of them.
 */
#include "asset_looks.h"

#include <algorithm>
#include <set>

#include "placeholder_looks.h"
#include "table_rows.h"

namespace levelgen {

using json = nlohmann::ordered_json;

namespace {

// The root counts as ".", and names below it are joined with slashes: a root with Body holding Arm
// gives ".", "Body" and "Body/Arm". A child without a name is left out together with its whole
// subtree.
void CollectPaths(const json& node, const std::string& path, std::set<std::string>& out) {
  out.insert(path.empty() ? "." : path);
  const auto children = node.find("children");
  if (children == node.end() || !children->is_array()) return;
  for (const json& child : *children) {
    const std::string name = child.value("name", std::string());
    if (!name.empty()) CollectPaths(child, path.empty() ? name : path + "/" + name, out);
  }
}

// With prefix "A/B", "." becomes "A/B" and "Arm" becomes "A/B/Arm". An empty prefix changes
// nothing.
std::string Prefixed(const std::string& prefix, const std::string& path) {
  if (prefix.empty()) return path;
  return path == "." ? prefix : prefix + "/" + path;
}

// Every component field that names a node of this tree (a string or a list of strings that are all
// node paths) is a node reference; it is made to start at `prefix`.
void RewriteReferences(json& node, const std::set<std::string>& paths, const std::string& prefix) {
  auto isPath = [&paths](const json& v) { return v.is_string() && paths.contains(v.get<std::string>()); };
  if (auto components = node.find("components"); components != node.end() && components->is_array()) {
    for (json& component : *components) {
      if (!component.is_object()) continue;
      for (auto it = component.begin(); it != component.end(); ++it) {
        // A component's type may equal a node's name and must not be taken for a path.
        if (it.key() == "type") continue;
        json& v = it.value();
        if (isPath(v)) {
          v = Prefixed(prefix, v.get<std::string>());
        } else if (v.is_array() && !v.empty() && std::all_of(v.begin(), v.end(), isPath)) {
          for (json& e : v) e = Prefixed(prefix, e.get<std::string>());
        }
      }
    }
  }
  if (auto children = node.find("children"); children != node.end() && children->is_array()) {
    for (json& child : *children) RewriteReferences(child, paths, prefix);
  }
}

void RewriteTree(json& root, const std::string& prefix) {
  std::set<std::string> paths;
  // The paths are collected before any field changes, so each value is tested against the tree's
  // old paths.
  CollectPaths(root, "", paths);
  RewriteReferences(root, paths, prefix);
}

}  // namespace

AssetLooks::AssetLooks(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {}

bool AssetLooks::Load(std::string& error) {
  if (!LoadStoneTable(error)) return false;
  std::vector<std::string> names = {"Ground", "HoleBrush", "SellPoint", "UpgradePoint"};
  for (const auto& [id, kind] : stoneKinds_) names.push_back(kind.stonePfb);
  for (const std::string& name : names) {
    if (!LoadLook(name, error)) return false;
  }
  return true;
}

bool AssetLooks::LoadStoneTable(std::string& error) {
  // (empty) Id Remark StonePfb FragPfb Hardness FragReward FragSize FragCount
  return ReadTableRows(
      assetsDir_ / "DataTable" / "StoneTable.txt", 9,
      [this](const std::vector<std::string>& cells) {
        StoneKind kind;
        kind.id = std::stoi(cells[1]);
        kind.stonePfb = cells[3];
        kind.fragSize = std::stof(cells[7]);
        kind.fragCount = std::stoi(cells[8]);
        // A later row with the same id replaces the earlier one.
        stoneKinds_[kind.id] = kind;
        return true;
      },
      error);
}

bool AssetLooks::LoadLook(const std::string& name, std::string& error) {
  const std::filesystem::path path = assetsDir_ / "Prefabs" / "Entity" / (name + ".prefab");
  std::string text;
  if (!ReadTextFile(path, text)) {
    // A missing file is not an error. Looks that belong to no stone keep id 1; when several kinds
    // share a prefab, the highest id wins, since the map is walked in ascending order.
    int stoneId = 1;
    for (const auto& [id, kind] : stoneKinds_) {
      if (kind.stonePfb == name) stoneId = id;
    }
    looks_[name] = PlaceholderFor(name, stoneId);
    placeholders_.push_back(name);
    return true;
  }
  // Parsing without exceptions yields a discarded value for bad text, which the object test below
  // rejects.
  json look = json::parse(text, nullptr, false);
  if (!look.is_object()) {
    error = path.string() + " is not a JSON node tree";
    return false;
  }
  if (!Inline(look, "", 0, error)) {
    error = path.string() + ": " + error;
    return false;
  }
  looks_[name] = std::move(look);
  return true;
}

// Replaces nested prefab references by the trees they name, the node's own settings put over them,
// as the prefab loader does.
bool AssetLooks::Inline(json& node, const std::string& path, int depth, std::string& error) const {
  // Depth grows with each child level as well as with each nested file.
  if (depth > 16) {
    error = "nested prefabs nest too deep (a cycle?)";
    return false;
  }
  // Children go first, while their paths still count from this file's root; the merge below
  // appends them as they are.
  if (auto children = node.find("children"); children != node.end() && children->is_array()) {
    for (json& child : *children) {
      const std::string name = child.value("name", std::string());
      if (!Inline(child, path.empty() ? name : path + "/" + name, depth + 1, error)) return false;
    }
  }
  const auto ref = node.find("prefab");
  if (ref == node.end()) return true;
  if (!ref->is_string()) {
    error = "a 'prefab' field that is not a name";
    return false;
  }
  const std::string nested = ref->get<std::string>();
  std::string text;
  if (!ReadTextFile(assetsDir_ / "Prefabs" / (nested + ".prefab"), text) &&
      !ReadTextFile(assetsDir_ / "Prefabs" / "Entity" / (nested + ".prefab"), text)) {
    error = "nested prefab '" + nested + "' not found";
    return false;
  }
  json tree = json::parse(text, nullptr, false);
  if (!tree.is_object() || !Inline(tree, "", depth + 1, error)) {
    // A failed Inline has already left its own message, so this text is only for a file that did
    // not parse to an object.
    if (error.empty()) error = "nested prefab '" + nested + "' is not a JSON node tree";
    return false;
  }
  // The nested file names its nodes from its own root, which now sits at `path`.
  RewriteTree(tree, path);
  json own = node;
  own.erase("prefab");
  // These fields replace the nested root's values, while the lists below are appended to its
  // lists.
  for (const char* key : {"name", "active", "layer", "tag", "position", "rotation", "scale"}) {
    if (own.contains(key)) tree[key] = own[key];
  }
  for (const char* key : {"components", "children"}) {
    if (!own.contains(key)) continue;
    if (!tree.contains(key)) tree[key] = json::array();
    for (const json& e : own[key]) tree[key].push_back(e);
  }
  node = std::move(tree);
  return true;
}

// An unknown name gives a null value. It is static so that the returned reference stays valid.
const json& AssetLooks::Look(const std::string& name) const {
  static const json none;
  const auto it = looks_.find(name);
  return it == looks_.end() ? none : it->second;
}

// The rewriting is done on a copy, so one look can be placed many times, each under its own path.
json PlaceLook(const json& look, const std::string& name, const std::string& pathFromLevelRoot) {
  json placed = look;
  RewriteTree(placed, pathFromLevelRoot);
  placed["name"] = name;
  return placed;
}

}  // namespace levelgen
