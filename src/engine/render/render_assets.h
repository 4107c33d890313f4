// The textures and materials the engine makes for itself and shares within one world
// (RenderSystem::Assets()): one solid-colour texture per colour, the soft particle disc, and the
// materials a renderer draws with when it has none of its own. They belong to that world, so
// another world, or this one made again, never draws with GL names of a context it does not own.
#pragma once

#include <map>
#include <memory>
#include <tuple>

#include "engine/core/color.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace eng {

class RenderAssets {
 public:
  RenderAssets() = default;
  RenderAssets(const RenderAssets&) = delete;
  RenderAssets& operator=(const RenderAssets&) = delete;

  // 1 x 1 textures of one colour (colours equal in 8 bits share one).
  std::shared_ptr<Texture2D> Solid(const Color& color);
  std::shared_ptr<Texture2D> White() { return Solid(Color::White()); }
  std::shared_ptr<Texture2D> Black() { return Solid(Color::Black()); }
  // A white disc fading to transparent at its rim.
  const std::shared_ptr<Texture2D>& SoftCircle();

  // Lit, for a mesh renderer without a material.
  const std::shared_ptr<Material>& DefaultMaterial();
  // Unlit, alpha-blended and double-sided: sprites, and particles with the soft disc.
  const std::shared_ptr<Material>& SpriteMaterial();
  const std::shared_ptr<Material>& ParticleMaterial();

 private:
  std::map<std::tuple<int, int, int, int>, std::shared_ptr<Texture2D>> solids_;
  std::shared_ptr<Texture2D> softCircle_;
  std::shared_ptr<Material> default_;
  std::shared_ptr<Material> sprite_;
  std::shared_ptr<Material> particle_;
};

}  // namespace eng
