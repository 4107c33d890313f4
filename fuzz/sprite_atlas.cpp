// A sprite atlas layout over a 64 x 64 texture: read, built, and every sprite looked up.
#include <string>
#include <vector>

#include "engine/render/pixel_texture.h"
#include "fuzz_support.h"
#include "game/ui/sprite_atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::QuietLogs(), true);
  (void)ready;
  std::string error;
  const auto layout = game::SpriteAtlas::ParseLayout(fuzz::AsText(data, size), error);
  if (!layout) return 0;
  auto texture = eng::PixelTexture::FromPixels(64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 255));
  auto atlas = game::SpriteAtlas::Build(*layout, texture, error);
  if (!atlas) return 0;
  for (const auto& [name, entry] : layout->sprites) {
    if (!atlas->GetSprite(name)) __builtin_trap();  // a built atlas holds every sprite it was given
  }
  return 0;
}
