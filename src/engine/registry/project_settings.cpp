/*
 * Turns settings text into a ProjectSettings and names its layers in the shared Layers table. Load
 * works in two stages: Reader first checks layers and tags into the result without touching the
 * table, then the table is reset and refilled, because the collision pairs are looked up by name
 * in the live table. A failure in the second stage puts the earlier names back, so a refused file
 * leaves the layers as they were. The matrix is kept as JSON text, and reaches the physics only
 * when ApplyCollisionMatrix is called.
 */
#include "engine/registry/project_settings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"

namespace eng {
namespace {

using nlohmann::json;

// Checks one part of the document per method. A failed check logs one message and returns false,
// and Load stops there, so a file with several mistakes reports the first one met.
class Reader {
 public:
  explicit Reader(std::string source) : source_(std::move(source)) {}

  // The result is false in every case, so a check can log and leave in one statement, and Load can
  // assign it to ok.
  bool Fail(std::string_view field, std::string_view message) {
    Log::Error("{}: field '{}': {}", source_, field, message);
    return false;
  }
  bool FailFile(std::string_view message) {
    Log::Error("{}: {}", source_, message);
    return false;
  }

  // Unlike the tags, the list is required, though it may be empty. Only the list itself is checked
  // here; clashes with built-in layers need the live table and are left to Load.
  bool Layers(const json& root, std::map<int, std::string>& out) {
    auto it = root.find("layers");
    if (it == root.end() || !it->is_array())
      return Fail("layers", "expected a list of { \"index\": n, \"name\": text }");
    std::set<std::string> names;
    for (size_t i = 0; i < it->size(); ++i) {
      const json& e = (*it)[i];
      const std::string at = fmt::format("layers[{}]", i);
      if (!e.is_object()) return Fail(at, "expected { \"index\": n, \"name\": text }");
      // Keys are checked before values, so a misspelt "nmae" is reported as an unknown field and
      // not as a missing name.
      for (auto k = e.begin(); k != e.end(); ++k) {
        if (k.key() != "index" && k.key() != "name") return Fail(at + "." + k.key(), "unknown field");
      }
      auto index = e.find("index");
      // The value is compared as 64 bits before it is narrowed: 4294967304 is refused here, where
      // a cast to int would have turned it into layer 8. A number written as 8.0 is not an integer
      // to the parser and is refused too.
      if (index == e.end() || !index->is_number_integer() || index->get<std::int64_t>() < 0 ||
          index->get<std::int64_t>() >= eng::Layers::kCount) {
        return Fail(at + ".index", fmt::format("expected a layer index from 0 to {}", eng::Layers::kCount - 1));
      }
      auto name = e.find("name");
      if (name == e.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
        return Fail(at + ".name", "expected a non-empty layer name");
      }
      const int layer = index->get<int>();
      if (out.contains(layer)) return Fail(at + ".index", fmt::format("layer {} is named twice", layer));
      if (!names.insert(name->get<std::string>()).second) {
        return Fail(at + ".name", fmt::format("the name '{}' is given to two layers", name->get<std::string>()));
      }
      out.emplace(layer, name->get<std::string>());
      // The place in the list differs from the layer number: if layer 8 is the second entry, later
      // messages must say layers[1].
      positions_[layer] = i;
    }
    return true;
  }

  // A missing list means no tags. The tags keep the file's order, and each new one is compared
  // with all those already taken.
  bool Tags(const json& root, std::vector<std::string>& out) {
    auto it = root.find("tags");
    if (it == root.end()) return true;
    if (!it->is_array()) return Fail("tags", "expected a list of tag names");
    for (size_t i = 0; i < it->size(); ++i) {
      const json& t = (*it)[i];
      const std::string at = fmt::format("tags[{}]", i);
      if (!t.is_string() || t.get_ref<const std::string&>().empty()) return Fail(at, "expected a non-empty tag name");
      if (std::find(out.begin(), out.end(), t.get<std::string>()) != out.end()) {
        return Fail(at, fmt::format("the tag '{}' is listed twice", t.get<std::string>()));
      }
      out.push_back(t.get<std::string>());
    }
    return true;
  }

  // Needs the layers defined: the pairs are checked against eng::Layers.
  bool Matrix(const json& root, std::string& out) {
    // Without a matrix in the file the result is still a full document, {"ignore":[]}, so
    // matrixJson_ has the same form either way.
    json ignore = json::array();
    auto it = root.find("layerCollisionMatrix");
    if (it != root.end()) {
      if (!it->is_object()) return Fail("layerCollisionMatrix", "expected { \"ignore\": [[layer, layer], ...] }");
      for (auto k = it->begin(); k != it->end(); ++k) {
        if (k.key() != "ignore") return Fail("layerCollisionMatrix." + k.key(), "unknown field");
      }
      auto list = it->find("ignore");
      if (list == it->end() || !list->is_array()) {
        return Fail("layerCollisionMatrix.ignore", "expected a list of [layer, layer] pairs");
      }
      for (size_t i = 0; i < list->size(); ++i) {
        const json& pair = (*list)[i];
        const std::string at = fmt::format("layerCollisionMatrix.ignore[{}]", i);
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
          return Fail(at, "expected a pair of layer names");
        }
        for (const auto& name : pair) {
          // A negative answer means that no layer has the name. The lookup sees the built-in
          // layers and those Load has just defined, so running this before the definitions would
          // refuse the file's own layers.
          if (eng::Layers::NameToLayer(name.get<std::string>()) < 0) {
            return Fail(at, fmt::format("unknown layer '{}'", name.get<std::string>()));
          }
        }
        ignore.push_back(pair);
      }
    }
    out = json{{"ignore", ignore}}.dump();
    return true;
  }

  // Where each layer stands in the file's list, for messages.
  std::string LayerField(int layer, std::string_view key) const {
    // Falls back to entry 0 for a layer that Layers did not record; Load asks only about layers it
    // did.
    auto it = positions_.find(layer);
    return fmt::format("layers[{}].{}", it == positions_.end() ? 0 : it->second, key);
  }

 private:
  std::string source_;
  std::map<int, size_t> positions_;
};

// The layer table as it is, to put back when a file turns out wrong half-way.
std::array<std::string, Layers::kCount> SnapshotLayers() {
  std::array<std::string, Layers::kCount> names;
  for (int i = 0; i < Layers::kCount; ++i) names[i] = Layers::LayerToName(i);
  return names;
}

// The reset comes first so that names defined by the refused file do not survive in slots that
// were empty before. An empty string in the snapshot stands for an unnamed layer and is skipped.
void RestoreLayers(const std::array<std::string, Layers::kCount>& names) {
  Layers::Reset();
  for (int i = 0; i < Layers::kCount; ++i) {
    if (!names[i].empty()) Layers::Define(i, names[i]);
  }
}

}  // namespace

std::optional<ProjectSettings> ProjectSettings::Load(std::string_view text, std::string sourceName) {
  Reader reader(sourceName);
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {
    reader.FailFile(fmt::format("not valid JSON ({})", e.what()));
    return std::nullopt;
  }
  if (!root.is_object()) {
    reader.FailFile("expected an object at the top");
    return std::nullopt;
  }
  // "notes" passes whatever its value is; any other unlisted key refuses the file.
  for (auto k = root.begin(); k != root.end(); ++k) {
    if (k.key() != "layers" && k.key() != "tags" && k.key() != "layerCollisionMatrix" && k.key() != "notes") {
      reader.Fail(k.key(), "unknown field");
      return std::nullopt;
    }
  }
  ProjectSettings settings;
  // Both checks run before the table is touched, so this return has nothing to restore.
  if (!reader.Layers(root, settings.layers_) || !reader.Tags(root, settings.tags_)) return std::nullopt;

  const auto before = SnapshotLayers();
  Layers::Reset();
  bool ok = true;
  for (const auto& [index, name] : settings.layers_) {
    // After the reset a name found here is a built-in one: indexes in the map are unique, so no
    // earlier pass of this loop can have named this slot. Restating the same name is accepted.
    const std::string builtin = Layers::LayerToName(index);
    if (!builtin.empty() && builtin != name) {
      ok = reader.Fail(reader.LayerField(index, "name"),
                       fmt::format("layer {} is the built-in '{}' and keeps that name", index, builtin));
      break;
    }
    // Names repeated within the file were refused earlier, so a name clash here is with a built-in
    // layer at another index. If 'Default' is built in at 0, giving it to layer 9 ends here with a
    // message naming layer 0.
    if (!Layers::Define(index, name)) {
      ok = reader.Fail(reader.LayerField(index, "name"),
                       fmt::format("'{}' is the name of built-in layer {}", name, Layers::NameToLayer(name)));
      break;
    }
  }
  if (ok) ok = reader.Matrix(root, settings.matrixJson_);
  if (!ok) {
    RestoreLayers(before);
    return std::nullopt;
  }
  return settings;
}

std::optional<ProjectSettings> ProjectSettings::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Project settings '{}' can not be read", path);
    return std::nullopt;
  }
  // An empty file gives empty text, which Load refuses as invalid JSON.
  std::ostringstream text;
  text << in.rdbuf();
  // Messages carry the name without its folders, with either kind of slash:
  // "assets/ProjectSettings.json" is logged as "ProjectSettings.json".
  const size_t slash = path.find_last_of("/\\");
  return Load(text.str(), slash == std::string::npos ? path : path.substr(slash + 1));
}

// The comparison is exact, including upper and lower case.
bool ProjectSettings::HasTag(std::string_view tag) const {
  return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

bool ProjectSettings::ApplyCollisionMatrix(PhysicsWorld& physics) const {
  return physics.LoadCollisionMatrix(matrixJson_);
}

}  // namespace eng
