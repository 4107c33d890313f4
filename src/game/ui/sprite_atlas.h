// A sprite atlas: named rectangles of one texture. Its asset is a JSON object naming the texture (a
// PNG beside the atlas file) and each sprite's rectangle in texels, [x, y, width, height] from the
// lower-left, with an optional 9-slice border [left, bottom, right, top]:
//   {"texture": "Coins.png", "sprites": {"coin": {"rect": [0, 0, 64, 64]}, "panel": {"rect": [64, 0, 96, 96],
//    "border": [24, 24, 24, 24]}}}
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/ui_sprite.h"

namespace game {

class SpriteAtlas {
 public:
  // The atlas text read: the texture's name and the rectangles. Nothing (the reason in `error`) for a
  // text of another kind.
  struct Layout {
    std::string texture;
    struct Entry {
      eng::UiRect rect;
      eng::UiBorder border;
    };
    std::map<std::string, Entry, std::less<>> sprites;
  };
  static std::optional<Layout> ParseLayout(std::string_view text, std::string& error);
  // Sprites of a decoded texture; null (the reason in `error`) when a rectangle leaves the texture.
  static std::shared_ptr<SpriteAtlas> Build(const Layout& layout, std::shared_ptr<eng::PixelTexture> texture,
                                            std::string& error);

  // Null for a name the atlas does not hold.
  std::shared_ptr<eng::UiSprite> GetSprite(std::string_view name) const;
  int SpriteCount() const { return static_cast<int>(sprites_.size()); }

 private:
  std::map<std::string, std::shared_ptr<eng::UiSprite>, std::less<>> sprites_;
};

}  // namespace game
