// The asset sources of engine components for assets kept as plain files under one folder (the
// game's assets/ in dev resources, tests): textures by path below the folder, loaded once and
// shared, and the render textures that the files share by name.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/registry/engine_component_types.h"

namespace eng {

class Texture2D;
class RenderTexture;

class EngineAssetFolder {
 public:
  explicit EngineAssetFolder(std::string root) : root_(std::move(root)) {}

  // Null (logged) when the file does not decode. A failed path is tried again on the next ask.
  std::shared_ptr<Texture2D> Texture(const std::string& path);
  std::shared_ptr<RenderTexture> FindRenderTexture(const std::string& name) const;
  // The one of that name, made at `size` when there is none; a later ask keeps the first size (logged
  // when it asks for another).
  std::shared_ptr<RenderTexture> MakeRenderTexture(const std::string& name, Vec2i size);

  // Sources that read through this folder, which must outlive them.
  EngineComponentAssets Sources();

 private:
  std::string root_;
  std::map<std::string, std::shared_ptr<Texture2D>> textures_;
  std::map<std::string, std::shared_ptr<RenderTexture>, std::less<>> renderTextures_;
};

}  // namespace eng
