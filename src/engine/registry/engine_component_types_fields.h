// Field readers shared by the engine component entries: enumerations by name, layer masks, nested
// objects (a material, a mesh) and textures through the asset sources.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/assets/field_reader.h"
#include "engine/core/layers.h"
#include "engine/registry/engine_component_types.h"

namespace eng {

class RenderAssets;
class Texture;

namespace registry_detail {

template <typename E>
using EnumNames = std::initializer_list<std::pair<std::string_view, E>>;

template <typename E>
E ReadEnum(FieldReader& f, std::string_view key, E fallback, EnumNames<E> names) {
  const nlohmann::json& v = f.Json(key);
  if (v.is_null()) return fallback;
  std::string known;
  for (const auto& [name, value] : names) {
    if (v.is_string() && name == v.get_ref<const std::string&>()) return value;
    known += known.empty() ? std::string(name) : ", " + std::string(name);
  }
  f.Fail(key, v.is_string() ? "unknown value '" + v.get<std::string>() + "' (one of " + known + ")"
                            : "expected one of " + known);
  return fallback;
}

// A list of layer names, or "Everything" / "Nothing". False (and `mask` untouched) when absent or wrong.
bool ReadLayerMask(FieldReader& f, std::string_view key, LayerMask& mask);

// Runs `read` over the object at `key` (or an element of a list: `label` "materials[1]"), with its
// errors and its keys that nothing read reported on the outer field as "<label>.<inner key>".
// A value that is not an object fails the field.
void ReadNested(FieldReader& outer, std::string_view key, const std::string& label, const nlohmann::json& value,
                const std::function<void(FieldReader&)>& read);

// A texture value: a path ("Textures/Ground.png"), a solid colour ([r, g, b, a] or "#RRGGBB"), or a
// render texture ({"renderTexture": "HeightMap"} to use it, with "size": [w, h] to make it if missing).
// A solid colour is the one `shared` holds for it, so materials of one colour still draw together.
// Null with an error for a path the sources do not find; null without one for a missing render texture
// that was only looked up (that field is skipped, as documented).
std::shared_ptr<Texture> ReadTexture(FieldReader& f, std::string_view key, const EngineComponentAssets& assets,
                                     RenderAssets& shared);

// A render texture by name (a string) or by name and size (an object), as above.
std::shared_ptr<RenderTexture> ReadRenderTexture(FieldReader& f, std::string_view key, const nlohmann::json& value,
                                                 const EngineComponentAssets& assets);

}  // namespace registry_detail
}  // namespace eng
