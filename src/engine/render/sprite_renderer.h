// SpriteRenderer: a textured card of Size() metres in its node's x-y plane, facing -z (the way a
// camera looking along +z sees it), tinted by Color(). With Billboard() it turns to face each
// camera instead. Without a material of its own it draws with its world's sprite material (unlit,
// alpha blended, both sides: RenderAssets::SpriteMaterial()); the sprite's texture goes on a copy of its material made for drawing, and sprites with the same
// texture and material still draw together.
#pragma once

#include <memory>

#include "engine/core/color.h"
#include "engine/render/renderer.h"

namespace eng {

class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer();

  const Vec2& Size() const { return size_; }
  void SetSize(const Vec2& size) { size_ = size; }
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
  bool Billboard() const { return billboard_; }
  void SetBillboard(bool billboard) { billboard_ = billboard; }

  // What it draws with when it has no material: its world's sprite material.
  const std::shared_ptr<Material>& DefaultMaterial() const;

  bool WorldBounds(Sphere& out) const override;
  void Collect(DrawList& list, const DrawContext& context) override;

 private:
  const Material* DrawMaterial();

  Vec2 size_{1.0f};
  Color color_ = Color::White();
  std::shared_ptr<Texture> texture_;
  bool billboard_ = false;
  std::shared_ptr<Mesh> quad_;  // the world's shared unit quad, taken on the first draw
  // The material with the sprite's texture, remade when the texture or the material changes.
  std::shared_ptr<Material> textured_;
  std::shared_ptr<Material> texturedFrom_;
  std::uint32_t texturedVersion_ = 0;
  const Texture* texturedWith_ = nullptr;
};

}  // namespace eng
