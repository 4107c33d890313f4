// Material: a shader kind, a blend mode and named properties — colours (and vectors), floats and
// textures with their tiling and offset. The built-in shaders read:
//   "_Color" (tint, default white), "_MainTex" (+ its tiling and offset), "_EmissionColor"
//   (default black), "Angle" (Sector: half opening in degrees), "_InvFade" (Unlit: soft particles),
//   "_HeightMap", "_HeightMapRect" (x, z, width, depth of the world area the map covers) and
//   "_FurrowColor" (Lit: the colour where the map is white; its alpha is the strength).
// Other names are kept and returned but read by no built-in shader.
//
// Draws that share mesh and material properties are instanced together. "_Color" travels with
// each instance, so materials that differ only in it still share one draw.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/gl_state.h"
#include "engine/render/shader_library.h"
#include "engine/render/texture.h"

namespace eng {

// The values the renderer uploads for a material, resolved from its properties.
struct MaterialParams {
  Vec4 color{1.0f};
  Vec4 emission{0.0f, 0.0f, 0.0f, 1.0f};
  Texture* mainTex = nullptr;  // null: white
  Vec4 mainTexST{1.0f, 1.0f, 0.0f, 0.0f};
  Texture* heightMap = nullptr;
  Vec4 heightMapRect{0.0f, 0.0f, 1.0f, 1.0f};
  Vec4 furrowColor{0.0f};
  float angle = 180.0f;
  float invFade = 0.0f;
};

class Material {
 public:
  explicit Material(ShaderKind shader = ShaderKind::Lit, BlendMode blend = BlendMode::Opaque);
  static std::shared_ptr<Material> Create(ShaderKind shader = ShaderKind::Lit, BlendMode blend = BlendMode::Opaque);
  // A copy with its own properties (the textures themselves are shared).
  std::shared_ptr<Material> Clone() const;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  ShaderKind Shader() const { return shader_; }
  void SetShader(ShaderKind shader);
  BlendMode Blend() const { return blend_; }
  void SetBlend(BlendMode blend);
  bool IsTransparent() const { return blend_ != BlendMode::Opaque; }
  // Draw back faces too (sprites, particles and flat cards default to it).
  bool DoubleSided() const { return doubleSided_; }
  void SetDoubleSided(bool doubleSided);

  // "_Color".
  Color GetColor() const { return GetColor("_Color"); }
  void SetColor(const Color& c) { SetColor("_Color", c); }

  bool HasColor(std::string_view name) const;
  Color GetColor(std::string_view name) const;  // black (0, 0, 0, 0) when absent
  void SetColor(std::string_view name, const Color& c);
  Vec4 GetVector(std::string_view name) const { return GetColor(name).ToVec4(); }
  void SetVector(std::string_view name, const Vec4& v) { SetColor(name, Color(v)); }

  bool HasFloat(std::string_view name) const;
  float GetFloat(std::string_view name) const;  // 0 when absent
  void SetFloat(std::string_view name, float v);

  bool HasTexture(std::string_view name) const;
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
  Vec2 GetTextureScale(std::string_view name) const;  // (1, 1) when absent
  void SetTextureScale(std::string_view name, const Vec2& scale);
  Vec2 GetTextureOffset(std::string_view name) const;  // (0, 0) when absent
  void SetTextureOffset(std::string_view name, const Vec2& offset);

  bool HasProperty(std::string_view name) const { return HasColor(name) || HasFloat(name) || HasTexture(name); }

  // Grows with every change.
  std::uint32_t Version() const { return version_; }
  const MaterialParams& Params() const;
  // Whether draws with these two materials can share one instanced draw.
  bool BatchesWith(const Material& other) const;
  // Equal for materials that batch together (and, rarely, for some that do not).
  std::uint64_t BatchKey() const;

 private:
  struct ColorProp {
    std::string name;
    Color value;
  };
  struct FloatProp {
    std::string name;
    float value;
  };
  struct TextureProp {
    std::string name;
    std::shared_ptr<Texture> texture;
    Vec2 scale{1.0f};
    Vec2 offset{0.0f};
  };
  TextureProp* FindTexture(std::string_view name);
  const TextureProp* FindTexture(std::string_view name) const;
  TextureProp& TextureSlot(std::string_view name);
  void Touch() { ++version_; }
  void Resolve() const;

  std::string name_;
  ShaderKind shader_;
  BlendMode blend_;
  bool doubleSided_ = false;
  std::vector<ColorProp> colors_;
  std::vector<FloatProp> floats_;
  std::vector<TextureProp> textures_;
  std::uint32_t version_ = 1;

  mutable std::uint32_t resolvedVersion_ = 0;
  mutable MaterialParams params_;
  mutable std::uint64_t batchKey_ = 0;
};

}  // namespace eng
