// The looks the generator copies into a level: stones, ground pieces, hole brushes, the sell and the
// upgrade point, read from their own prefabs in the entity folder so that a look lives in one file.
// A level must hold full node trees (a nested prefab reference can not be resolved inside the packs),
// so a look's nested references are inlined and its node-reference fields are rewritten to paths from
// the level's root when it is placed. A look whose file does not exist yet is a simple stand-in made
// here, and is named in Placeholders().
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace levelgen {

// The StoneTable columns a level needs.
struct StoneKind {
  int id = 0;
  std::string stonePfb;
  float fragSize = 0.3f;
  int fragCount = 6;
};

class AssetLooks {
 public:
  // `assetsDir` is the game's assets folder (it holds DataTable/ and Prefabs/Entity/).
  explicit AssetLooks(std::filesystem::path assetsDir);

  // False, with `error`, when the stone table can not be read or a look file is not a node tree.
  bool Load(std::string& error);

  const std::map<int, StoneKind>& StoneKinds() const { return stoneKinds_; }
  // A look's node tree; `name` is the prefab's name in the entity folder ("SellPoint", "Stone_Gold").
  const nlohmann::ordered_json& Look(const std::string& name) const;
  const std::vector<std::string>& Placeholders() const { return placeholders_; }

 private:
  bool LoadStoneTable(std::string& error);
  bool LoadLook(const std::string& name, std::string& error);
  bool Inline(nlohmann::ordered_json& node, const std::string& path, int depth, std::string& error) const;

  std::filesystem::path assetsDir_;
  std::map<int, StoneKind> stoneKinds_;
  std::map<std::string, nlohmann::ordered_json> looks_;
  std::vector<std::string> placeholders_;
};

// Places a copy of `look` as a child called `name`: its node-reference fields, which the look names
// from its own root, are rewritten to start at `pathFromLevelRoot`.
nlohmann::ordered_json PlaceLook(const nlohmann::ordered_json& look, const std::string& name,
                                 const std::string& pathFromLevelRoot);

}  // namespace levelgen
