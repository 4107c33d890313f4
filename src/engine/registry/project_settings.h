// The project's settings file (assets/ProjectSettings.json): the layer table, the tags and which
// layers the physics lets collide.
//
//   { "layers": [ { "index": 0, "name": "Default" }, ..., { "index": 8, "name": "Player" } ],
//     "tags": [ "Grind", "MainCamera" ],
//     "layerCollisionMatrix": { "ignore": [ ["Frag", "Player"], ... ] },
//     "notes": { ... } }
//
// The file is the whole layer table: loading it forgets every layer named before, keeps the built-in
// ones (which the file may restate but not rename) and names the file's. The matrix is in the
// physics module's form (LayerCollisionMatrix::LoadJson) and may name the built-in layers and the
// file's. "notes" is for the people who edit the file and is not read.
//
// A wrong file is logged with its name and the field ("ProjectSettings.json: field 'layers[3].index':
// layer 3 is named twice") and changes nothing.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class PhysicsWorld;

class ProjectSettings {
 public:
  // Defines the file's layers (eng::Layers) when the whole file is sound; nothing otherwise.
  static std::optional<ProjectSettings> Load(std::string_view text, std::string sourceName = "ProjectSettings.json");
  static std::optional<ProjectSettings> LoadFile(const std::string& path);

  // The layers the file names, by index.
  const std::map<int, std::string>& LayerNames() const { return layers_; }
  const std::vector<std::string>& Tags() const { return tags_; }
  bool HasTag(std::string_view tag) const;
  // {"ignore": [[a, b], ...]} for PhysicsWorld::LoadCollisionMatrix.
  const std::string& CollisionMatrixJson() const { return matrixJson_; }
  // Gives the world's physics this matrix; false when the physics refused it.
  bool ApplyCollisionMatrix(PhysicsWorld& physics) const;

 private:
  std::map<int, std::string> layers_;
  std::vector<std::string> tags_;
  std::string matrixJson_;
};

}  // namespace eng
