/*
 * Turns one JSON value of a component's entry into a layer mask, a texture or the contents of a
 * nested object. Problems are recorded with Fail on the reader passed in, and the returned false
 * or null tells the caller to leave its property alone. ReadTexture sorts a value by its JSON form
 * and hands objects to ReadRenderTexture. ReadNested gives a sub-object its own reader and moves
 * that reader's errors outward, so nesting can go several levels deep.
 */
#include "engine/registry/engine_component_types_fields.h"

#include "engine/core/color.h"
#include "engine/core/log.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"

namespace eng::registry_detail {

using nlohmann::json;

bool ReadLayerMask(FieldReader& f, std::string_view key, LayerMask& mask) {
  const json& v = f.Json(key);
  if (v.is_null()) return false;
  if (v.is_string() && v.get_ref<const std::string&>() == "Everything") {
    mask = Layers::kEverything;
    return true;
  }
  if (v.is_string() && v.get_ref<const std::string&>() == "Nothing") {
    mask = 0;
    return true;
  }
  // A lone name is treated as a list of one, so "Player" reads as ["Player"]. The two words above
  // are special only as the whole value; inside a list they are looked up like other layer names.
  const json names = v.is_string() ? json::array({v}) : v;
  if (!names.is_array()) {
    f.Fail(key, "expected a list of layer names or \"Everything\"");
    return false;
  }
  // Bits gather in a local, so a bad name halfway through leaves the caller's mask untouched. An
  // empty list gives 0, the same as "Nothing".
  LayerMask read = 0;
  for (const auto& name : names) {
    if (!name.is_string()) {
      f.Fail(key, "expected a list of layer names or \"Everything\"");
      return false;
    }
    const int layer = Layers::NameToLayer(name.get<std::string>());
    if (layer < 0) {
      f.Fail(key, "unknown layer '" + name.get<std::string>() + "'");
      return false;
    }
    read |= Layers::Bit(layer);
  }
  mask = read;
  return true;
}

void ReadNested(FieldReader& outer, std::string_view key, const std::string& label, const json& value,
                const std::function<void(FieldReader&)>& read) {
  if (!value.is_object()) {
    outer.Fail(label.empty() ? key : label, "expected an object");
    return;
  }
  const std::string prefix = label.empty() ? std::string(key) : label;
  // The inner reader has an empty context, so its messages read ", field '<key>': <message>" and the
  // key can be moved onto the outer field.
  FieldReader inner(value, "");
  read(inner);
  static constexpr std::string_view kLead = ", field '";
  // With the label "materials[1]", the inner message ", field 'color': bad" loses the 9 characters
  // of kLead, is split at "': ", and becomes the field "materials[1].color" with the message
  // "bad".
  for (const std::string& e : inner.Errors()) {
    const size_t end = e.find("': ", kLead.size());
    if (e.starts_with(kLead) && end != std::string::npos) {
      outer.Fail(prefix + "." + e.substr(kLead.size(), end - kLead.size()), e.substr(end + 3));
    } else {
      outer.Fail(prefix, e);
    }
  }
  // This has to follow read(), since a key counts as unread until something asks for it.
  for (const std::string& unread : inner.UnreadKeys()) outer.Fail(prefix + "." + unread, "unknown field");
}

std::shared_ptr<RenderTexture> ReadRenderTexture(FieldReader& f, std::string_view key, const json& value,
                                                 const EngineComponentAssets& assets) {
  if (value.is_string()) {
    const std::string name = value.get<std::string>();
    std::shared_ptr<RenderTexture> found = assets.findRenderTexture ? assets.findRenderTexture(name) : nullptr;
    if (!found) Log::Warning("No render texture is named '{}'; field '{}' skipped", name, key);
    return found;
  }
  const json* name = value.is_object() && value.contains("renderTexture") ? &value["renderTexture"] : nullptr;
  if (!name || !name->is_string() || name->get_ref<const std::string&>().empty()) {
    f.Fail(key, "expected a render texture name or {\"renderTexture\": name, \"size\": [width, height]}");
    return nullptr;
  }
  // Only the name is given, so the string branch above looks it up and makes nothing.
  if (value.size() == 1) return ReadRenderTexture(f, key, *name, assets);
  const json* size = value.contains("size") ? &value["size"] : nullptr;
  // The count of 2 rejects a key besides the name and the size. A size of 512.0 is refused too, as
  // it is not a JSON integer.
  const bool sizeOk = size && value.size() == 2 && size->is_array() && size->size() == 2 &&
                      (*size)[0].is_number_integer() && (*size)[1].is_number_integer() && (*size)[0].get<int>() > 0 &&
                      (*size)[1].get<int>() > 0;
  if (!sizeOk) {
    f.Fail(key, "a render texture is made with \"size\": [width, height] in whole pixels above 0");
    return nullptr;
  }
  if (!assets.makeRenderTexture) {
    f.Fail(key, "render textures can not be made here");
    return nullptr;
  }
  auto made = assets.makeRenderTexture(name->get<std::string>(), Vec2i((*size)[0].get<int>(), (*size)[1].get<int>()));
  if (!made) f.Fail(key, "render texture '" + name->get<std::string>() + "' could not be made");
  return made;
}

std::shared_ptr<Texture> ReadTexture(FieldReader& f, std::string_view key, const EngineComponentAssets& assets,
                                     RenderAssets& shared) {
  const json& v = f.Json(key);
  if (v.is_null()) return nullptr;
  if (v.is_object()) return ReadRenderTexture(f, key, v, assets);
  if (v.is_array() || (v.is_string() && v.get_ref<const std::string&>().starts_with('#'))) {
    // Color hands back a value even when it fails, so a grown error count is what tells a bad
    // colour from a good one.
    const size_t errors = f.Errors().size();
    const Color c = f.Color(key);
    if (f.Errors().size() != errors) return nullptr;
    return shared.Solid(c);
  }
  if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
    f.Fail(key, "expected a texture path, a colour or {\"renderTexture\": name}");
    return nullptr;
  }
  const std::string path = v.get<std::string>();
  std::shared_ptr<Texture2D> texture = assets.texture ? assets.texture(path) : nullptr;
  if (!texture) f.Fail(key, "texture '" + path + "' not found");
  return texture;
}

}  // namespace eng::registry_detail
