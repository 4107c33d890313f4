/*
 * Builds an atlas in two steps: ParseLayout turns the JSON text into a plain Layout without
 * needing the texture, and Build checks that layout against the decoded texture and makes the
 * sprites. Either step gives up at the first fault, fills error and returns nothing, so a caller
 * does not get a partial atlas.
 */
#include "game/ui/sprite_atlas.h"

#include <nlohmann/json.hpp>

namespace game {
namespace {

// On failure out may already hold some of the numbers, so callers must not use it.
bool ReadFloats(const nlohmann::json& v, float* out, std::string& error, const std::string& what) {
  if (!v.is_array() || v.size() != 4) {
    error = what + " is not four numbers";
    return false;
  }
  for (size_t i = 0; i < 4; ++i) {
    if (!v[i].is_number()) {
      error = what + " is not four numbers";
      return false;
    }
    out[i] = v[i].get<float>();
  }
  return true;
}

}  // namespace

std::optional<SpriteAtlas::Layout> SpriteAtlas::ParseLayout(std::string_view text, std::string& error) {
  // With exceptions off, malformed text gives a discarded value, which is not an object and fails
  // the next test.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  // contains must come before each lookup, as operator[] on a const object needs the key to exist.
  if (!doc.is_object() || !doc.contains("texture") || !doc["texture"].is_string() || !doc.contains("sprites") ||
      !doc["sprites"].is_object()) {
    error = "not a sprite atlas: a JSON object with \"texture\" and \"sprites\" is expected";
    return std::nullopt;
  }
  Layout layout;
  layout.texture = doc["texture"].get<std::string>();
  for (const auto& [name, sprite] : doc["sprites"].items()) {
    if (!sprite.is_object() || !sprite.contains("rect")) {
      error = "sprite '" + name + "' has no \"rect\"";
      return std::nullopt;
    }
    float r[4];
    if (!ReadFloats(sprite["rect"], r, error, "the rect of sprite '" + name + "'")) return std::nullopt;
    if (r[2] <= 0.0f || r[3] <= 0.0f) {
      error = "sprite '" + name + "' has an empty rect";
      return std::nullopt;
    }
    Layout::Entry entry;
    entry.rect = eng::UiRect{r[0], r[1], r[2], r[3]};
    if (sprite.contains("border")) {
      float b[4];
      if (!ReadFloats(sprite["border"], b, error, "the border of sprite '" + name + "'")) return std::nullopt;
      entry.border = eng::UiBorder{b[0], b[1], b[2], b[3]};
    }
    layout.sprites.emplace(name, entry);
  }
  return layout;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Build(const Layout& layout, std::shared_ptr<eng::PixelTexture> texture,
                                                std::string& error) {
  if (!texture) {
    error = "no texture";
    return nullptr;
  }
  auto atlas = std::make_shared<SpriteAtlas>();
  const float w = static_cast<float>(texture->Width());
  const float h = static_cast<float>(texture->Height());
  for (const auto& [name, entry] : layout.sprites) {
    const eng::UiRect& r = entry.rect;
    // Touching the edge is allowed: in a texture 256 wide, x 160 with width 96 ends at 256 and
    // passes, while x 161 does not.
    if (r.x < 0.0f || r.y < 0.0f || r.x + r.width > w || r.y + r.height > h) {
      error = "sprite '" + name + "' leaves the " + std::to_string(texture->Width()) + " x " +
              std::to_string(texture->Height()) + " texture";
      return nullptr;
    }
    atlas->sprites_.emplace(name, std::make_shared<eng::UiSprite>(texture, r, entry.border));
  }
  return atlas;
}

std::shared_ptr<eng::UiSprite> SpriteAtlas::GetSprite(std::string_view name) const {
  // The map's std::less<> lets find take the string_view without building a string; the shared
  // pointer can keep a sprite alive beyond the atlas.
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : it->second;
}

}  // namespace game
