// A parsed prefab or scene file: one JSON node tree.
//
//   { "name": "Vehicle", "active": true, "layer": "Player", "tag": "Shooter",
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "BoxCollider", "enabled": true, "size": [1, 2, 3] } ],
//     "children": [ { "name": "Weapon", "prefab": "Turret" }, ... ] }
//
// Only the JSON syntax is checked here; the tree is checked while it is built (PrefabInstantiator),
// where the component types are known.
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace eng {

class Prefab {
 public:
  // Null (and an error naming `sourceName`) when the text is not a JSON object.
  static std::shared_ptr<const Prefab> Parse(std::string_view text, std::string sourceName);
  // The file's name without its folder becomes the source name that messages show.
  static std::shared_ptr<const Prefab> Load(const std::string& path);

  const std::string& SourceName() const { return sourceName_; }
  const nlohmann::json& Root() const { return root_; }

  Prefab(nlohmann::json root, std::string sourceName) : root_(std::move(root)), sourceName_(std::move(sourceName)) {}

 private:
  nlohmann::json root_;
  std::string sourceName_;
};

}  // namespace eng
