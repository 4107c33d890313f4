// UIExtension's sprite and sprite-atlas loading. The engine keeps no sprite files: a sprite asset is
// its texture (a PNG), and an atlas is the JSON layout of SpriteAtlas over a PNG beside it.
#include <stb_image.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/pixel_texture.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_sprite.h"
#include "framework/resource/resource_manager.h"
#include "game/ui/sprite_atlas.h"
#include "game/ui/ui_extension.h"

namespace game {
namespace {

// RGBA rows from the bottom up, as the UI samples them; null for bytes that are no image.
std::shared_ptr<eng::PixelTexture> DecodeTexture(const std::string& bytes) {
  // A view of the same bytes, not a copy, used for the size check alone.
  const std::span<const std::uint8_t> image(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  // Checked first: a few header bytes declaring a huge image would have it all allocated.
  if (const std::string problem = eng::Texture2D::ImageSizeProblem(image); !problem.empty()) {
    eng::Log::Warning("Sprite texture is refused: {}", problem);
    return nullptr;
  }
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count
  // and is not used further.
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                        &w, &h, &channels, 4);
  if (!data) {
    eng::Log::Warning("Sprite texture does not decode: {}", stbi_failure_reason());
    return nullptr;
  }
  // Bytes in one row. Widening before the multiplication keeps the sizes and offsets below out of
  // int arithmetic.
  const size_t row = static_cast<size_t>(w) * 4;
  std::vector<std::uint8_t> rgba(row * static_cast<size_t>(h));
  // The decoder gives the top row first, so rows are copied in reverse. With h = 3, output rows 0,
  // 1 and 2 come from decoded rows 2, 1 and 0.
  for (int y = 0; y < h; ++y) {
    std::copy(data + static_cast<size_t>(h - 1 - y) * row, data + static_cast<size_t>(h - y) * row,
              rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row));
  }
  // The pixels are in `rgba` by now, so the decoder's buffer can go.
  stbi_image_free(data);
  return eng::PixelTexture::FromPixels(w, h, std::move(rgba));
}

}  // namespace

// Two loads in a chain: the layout text first, then the texture it names. The success handler of
// the first starts the second, and the atlas is built when the pixels arrive.
void UIExtension::LoadSpriteAtlas(fw::ResourceManager& resources, const std::string& atlasName,
                                  std::function<void(std::shared_ptr<SpriteAtlas>)> onSpriteAtlasLoaded) {
  if (!resources.AssetExists(atlasName)) {
    eng::Log::Warning("LoadSpriteAtlas失败, 资源不存在:{}", atlasName);
    return;
  }
  // Shared because both stages need the callback: the layout stage reports a bad text through it,
  // and the texture stage reports the result.
  auto done = std::make_shared<std::function<void(std::shared_ptr<SpriteAtlas>)>>(std::move(onSpriteAtlasLoaded));
  fw::LoadAssetCallbacks callbacks;
  // `resources` is held by reference and used again when the layout arrives, so it must outlive
  // the load.
  callbacks.success = [&resources, done](const std::string& name, const std::string& bytes, float, const void*) {
    std::string error;
    std::optional<SpriteAtlas::Layout> layout = SpriteAtlas::ParseLayout(bytes, error);
    if (!layout) {
      // Loaded, but no atlas: the caller hears of it with nothing.
      eng::Log::Warning("'{}' is {}.", name, error);
      // An empty std::function throws when called, so the callback is tested first.
      if (*done) (*done)(nullptr);
      return;
    }
    // The texture's name is relative to the atlas's folder: "ui/main.json" naming "Coins.png"
    // gives "ui/Coins.png". Normalising folds "." and ".." by text alone, and the generic form
    // uses forward slashes on every platform.
    const std::string texture =
        (std::filesystem::path(name).parent_path() / layout->texture).lexically_normal().generic_string();
    fw::LoadAssetCallbacks textureCallbacks;
    // The layout moves into the handler because the local one ends before the texture arrives. Its
    // texture name has to be read before this move.
    textureCallbacks.success = [done, name, layout = std::move(*layout)](
                                   const std::string& textureName, const std::string& pixels, float, const void*) {
      std::string buildError;
      std::shared_ptr<SpriteAtlas> atlas = SpriteAtlas::Build(layout, DecodeTexture(pixels), buildError);
      // A failed build is logged, and the null atlas still goes to the caller below.
      if (!atlas) eng::Log::Warning("Sprite atlas '{}' over '{}': {}.", name, textureName, buildError);
      if (*done) (*done)(std::move(atlas));
    };
    // Keeps the atlas's name, so the message tells which atlas wanted the texture that could not
    // be read.
    textureCallbacks.failure = [name](const std::string& textureName, const std::string& message, const void*) {
      eng::Log::Warning("Sprite atlas '{}' can not read its texture '{}': {}", name, textureName, message);
    };
    resources.LoadAsset(texture, std::move(textureCallbacks));
  };
  callbacks.failure = [](const std::string& name, const std::string& message, const void*) {
    eng::Log::Warning("LoadSpriteAtlas '{}' failed: {}", name, message);
  };
  resources.LoadAsset(atlasName, std::move(callbacks));
}

void UIExtension::LoadSprite(fw::ResourceManager& resources, const std::string& spriteName,
                             std::function<void(std::shared_ptr<eng::UiSprite>)> onSpriteLoaded) {
  if (!resources.AssetExists(spriteName)) {
    eng::Log::Warning("UIExtension.SetSprite()失败, 资源不存在:{}", spriteName);
    return;
  }
  fw::LoadAssetCallbacks callbacks;
  // One load is enough here, so the handler simply owns the callback.
  callbacks.success = [done = std::move(onSpriteLoaded)](const std::string& name, const std::string& bytes, float,
                                                         const void*) {
    // The whole texture, centred on the image like any sprite.
    std::shared_ptr<eng::PixelTexture> texture = DecodeTexture(bytes);
    // Adds the asset's name, which DecodeTexture does not know when it logs the reason.
    if (!texture) eng::Log::Warning("'{}' is no texture", name);
    // Bytes that do not decode still reach the caller, as null, unlike a failed read, which is
    // only logged.
    if (done) done(texture ? eng::UiSprite::FromTexture(std::move(texture)) : nullptr);
  };
  callbacks.failure = [](const std::string& name, const std::string& message, const void*) {
    eng::Log::Warning("LoadSprite '{}' failed: {}", name, message);
  };
  resources.LoadAsset(spriteName, std::move(callbacks));
}

}  // namespace game
