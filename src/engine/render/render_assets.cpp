/*
 * Creates the shared textures and materials on first request and keeps them in members, so later
 * calls return the same object and a change to a returned material shows wherever it is used.
 */
#include "engine/render/render_assets.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Rounds to the nearest of 256 steps: 0.5 becomes 128, and values above 1 share a key with 1.
int ToByte(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

std::shared_ptr<Texture2D> RenderAssets::Solid(const Color& color) {
  const auto key = std::make_tuple(ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
  // An unseen colour gets a null entry here, which the next line fills through the reference.
  auto& texture = solids_[key];
  if (!texture) texture = Texture2D::Solid(color);
  return texture;
}

const std::shared_ptr<Texture2D>& RenderAssets::SoftCircle() {
  if (!softCircle_) softCircle_ = Texture2D::SoftCircle();
  return softCircle_;
}

const std::shared_ptr<Material>& RenderAssets::DefaultMaterial() {
  if (!default_) {
    default_ = Material::Create(ShaderKind::Lit);
    default_->SetName("Default");
  }
  return default_;
}

const std::shared_ptr<Material>& RenderAssets::SpriteMaterial() {
  if (!sprite_) {
    sprite_ = Material::Create(ShaderKind::Unlit, BlendMode::Alpha);
    sprite_->SetDoubleSided(true);
    sprite_->SetName("Sprite");
  }
  return sprite_;
}

const std::shared_ptr<Material>& RenderAssets::ParticleMaterial() {
  if (!particle_) {
    particle_ = Material::Create(ShaderKind::Unlit, BlendMode::Alpha);
    particle_->SetTexture("_MainTex", SoftCircle());
    particle_->SetDoubleSided(true);
    particle_->SetName("Particle");
  }
  return particle_;
}

}  // namespace eng
