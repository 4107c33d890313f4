/*
 * Serves textures and render textures from two maps that hold shared ownership, so whatever was
 * once loaded or made lives at least as long as the folder. Textures are filled in from disk on
 * demand, while render textures come into being only through MakeRenderTexture. Sources wraps the
 * same methods as callbacks, so component readers share these maps.
 */
#include "engine/registry/engine_asset_folder.h"

#include "engine/core/log.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"

namespace eng {

std::shared_ptr<Texture2D> EngineAssetFolder::Texture(const std::string& path) {
  // The key is the path as asked for, without the root, so two spellings of one file load twice.
  if (auto it = textures_.find(path); it != textures_.end()) return it->second;
  std::shared_ptr<Texture2D> texture = Texture2D::Load(root_.empty() ? path : root_ + "/" + path);
  if (!texture) return nullptr;
  texture->SetName(path);
  textures_.emplace(path, texture);
  return texture;
}

std::shared_ptr<RenderTexture> EngineAssetFolder::FindRenderTexture(const std::string& name) const {
  auto it = renderTextures_.find(name);
  return it == renderTextures_.end() ? nullptr : it->second;
}

std::shared_ptr<RenderTexture> EngineAssetFolder::MakeRenderTexture(const std::string& name, Vec2i size) {
  if (auto found = FindRenderTexture(name)) {
    if (found->Width() != size.x || found->Height() != size.y) {
      Log::Warning("Render texture '{}' is {} x {}; the ask for {} x {} keeps it", name, found->Width(),
                   found->Height(), size.x, size.y);
    }
    return found;
  }
  std::shared_ptr<RenderTexture> made = RenderTexture::Create(size.x, size.y);
  // A failure is not stored, so the next ask for this name tries to create it again.
  if (!made) return nullptr;
  made->SetName(name);
  renderTextures_.emplace(name, made);
  return made;
}

EngineComponentAssets EngineAssetFolder::Sources() {
  EngineComponentAssets sources;
  // Each callback captures this, not a copy of the maps, so textures loaded later are seen too.
  sources.texture = [this](const std::string& path) { return Texture(path); };
  sources.findRenderTexture = [this](const std::string& name) { return FindRenderTexture(name); };
  sources.makeRenderTexture = [this](const std::string& name, Vec2i size) { return MakeRenderTexture(name, size); };
  return sources;
}

}  // namespace eng
