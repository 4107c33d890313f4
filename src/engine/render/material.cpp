/*
 * Stores named properties in small lists searched in order, and turns them into the fixed
 * MaterialParams and a batch key on demand. Each setter raises version_; Params and BatchKey go
 * through Resolve, which rebuilds both results when the version has moved on. BatchesWith uses the
 * key as a quick rejection and then compares the values themselves.
 */
#include "engine/render/material.h"

#include <cstring>

namespace eng {

namespace {

std::uint64_t Mix(std::uint64_t h, const void* data, size_t size) {
  // FNV-1a: the key only groups draws, a collision costs a comparison.
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

// Hashes the raw bytes, so it suits types without padding; padding bytes could differ between
// equal values.
template <typename T>
std::uint64_t MixValue(std::uint64_t h, const T& v) {
  return Mix(h, &v, sizeof(v));
}

}  // namespace

// Both colours exist from the start, so HasColor is true for them and an unset "_Color" reads as
// white, not as the clear colour given for absent names.
Material::Material(ShaderKind shader, BlendMode blend) : shader_(shader), blend_(blend) {
  colors_.push_back({"_Color", Color::White()});
  colors_.push_back({"_EmissionColor", Color::Black()});
}

std::shared_ptr<Material> Material::Create(ShaderKind shader, BlendMode blend) {
  return std::make_shared<Material>(shader, blend);
}

std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>(*this);
  // The cached results were copied too. Versions start at 1, so 0 makes the copy resolve its own
  // properties at first use.
  copy->resolvedVersion_ = 0;
  return copy;
}

void Material::SetShader(ShaderKind shader) {
  shader_ = shader;
  Touch();
}

void Material::SetBlend(BlendMode blend) {
  blend_ = blend;
  Touch();
}

void Material::SetDoubleSided(bool doubleSided) {
  doubleSided_ = doubleSided;
  Touch();
}

bool Material::HasColor(std::string_view name) const {
  for (const auto& p : colors_) {
    if (p.name == name) return true;
  }
  return false;
}

Color Material::GetColor(std::string_view name) const {
  for (const auto& p : colors_) {
    if (p.name == name) return p.value;
  }
  return Color::Clear();
}

void Material::SetColor(std::string_view name, const Color& c) {
  // Raised up front so that both the overwrite and the append below count as a change, even when
  // the value stays the same.
  Touch();
  for (auto& p : colors_) {
    if (p.name == name) {
      p.value = c;
      return;
    }
  }
  colors_.push_back({std::string(name), c});
}

bool Material::HasFloat(std::string_view name) const {
  for (const auto& p : floats_) {
    if (p.name == name) return true;
  }
  return false;
}

float Material::GetFloat(std::string_view name) const {
  for (const auto& p : floats_) {
    if (p.name == name) return p.value;
  }
  return 0.0f;
}

void Material::SetFloat(std::string_view name, float v) {
  Touch();
  for (auto& p : floats_) {
    if (p.name == name) {
      p.value = v;
      return;
    }
  }
  floats_.push_back({std::string(name), v});
}

Material::TextureProp* Material::FindTexture(std::string_view name) {
  for (auto& p : textures_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

const Material::TextureProp* Material::FindTexture(std::string_view name) const {
  for (const auto& p : textures_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

// Finds or creates the entry for a setter, and counts as a change. The reference points into
// textures_, so it must be used before another entry is added. Setting just a scale creates an
// entry with a null texture, after which HasTexture is true and GetTexture still returns null.
Material::TextureProp& Material::TextureSlot(std::string_view name) {
  Touch();
  if (TextureProp* p = FindTexture(name)) return *p;
  textures_.push_back({std::string(name), nullptr});
  return textures_.back();
}

bool Material::HasTexture(std::string_view name) const { return FindTexture(name) != nullptr; }

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
  const TextureProp* p = FindTexture(name);
  return p ? p->texture : nullptr;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  TextureSlot(name).texture = std::move(texture);
}

Vec2 Material::GetTextureScale(std::string_view name) const {
  const TextureProp* p = FindTexture(name);
  return p ? p->scale : Vec2(1.0f);
}

void Material::SetTextureScale(std::string_view name, const Vec2& scale) { TextureSlot(name).scale = scale; }

Vec2 Material::GetTextureOffset(std::string_view name) const {
  const TextureProp* p = FindTexture(name);
  return p ? p->offset : Vec2(0.0f);
}

void Material::SetTextureOffset(std::string_view name, const Vec2& offset) { TextureSlot(name).offset = offset; }

// Rebuilds the cached values in const methods through mutable members, so reading one material
// from several threads at once can also write to it.
void Material::Resolve() const {
  if (resolvedVersion_ == version_) return;
  // Starts from the defaults in MaterialParams, so a property removed from consideration below
  // keeps its default and not a value from the last resolve.
  MaterialParams p;
  p.color = GetColor("_Color").ToVec4();
  p.emission = GetColor("_EmissionColor").ToVec4();
  if (const TextureProp* t = FindTexture("_MainTex")) {
    // A plain pointer: the property's shared_ptr keeps the texture alive, and replacing it raises
    // the version, so the next Params call picks up the new one.
    p.mainTex = t->texture.get();
    p.mainTexST = Vec4(t->scale, t->offset);
  }
  if (const TextureProp* t = FindTexture("_HeightMap")) p.heightMap = t->texture.get();
  // The check matters because an absent vector reads as all zeros, which would replace the default
  // rectangle (0, 0, 1, 1).
  if (HasColor("_HeightMapRect")) p.heightMapRect = GetVector("_HeightMapRect");
  // When absent this is the clear colour, whose zero alpha means no strength.
  p.furrowColor = GetColor("_FurrowColor").ToVec4();
  // Without the check a missing "Angle" would become 0 and not the default 180.
  if (HasFloat("Angle")) p.angle = GetFloat("Angle");
  p.invFade = GetFloat("_InvFade");
  params_ = p;

  std::uint64_t h = 1469598103934665603ull;
  h = MixValue(h, shader_);
  h = MixValue(h, blend_);
  h = MixValue(h, doubleSided_);
  // The tint is left out on purpose of the key: it travels with each instance, so a red and a blue
  // material that are otherwise equal get the same key.
  h = MixValue(h, p.emission);
  h = MixValue(h, p.mainTex);
  h = MixValue(h, p.mainTexST);
  h = MixValue(h, p.heightMap);
  h = MixValue(h, p.heightMapRect);
  h = MixValue(h, p.furrowColor);
  h = MixValue(h, p.angle);
  h = MixValue(h, p.invFade);
  batchKey_ = h;
  resolvedVersion_ = version_;
}

const MaterialParams& Material::Params() const {
  Resolve();
  return params_;
}

std::uint64_t Material::BatchKey() const {
  Resolve();
  return batchKey_;
}

bool Material::BatchesWith(const Material& o) const {
  if (this == &o) return true;
  // Different keys settle it at once; equal keys may be a collision, so the fields are compared
  // below. A new field in the key belongs in that comparison too.
  if (BatchKey() != o.BatchKey()) return false;
  const MaterialParams& a = Params();
  const MaterialParams& b = o.Params();
  return shader_ == o.shader_ && blend_ == o.blend_ && doubleSided_ == o.doubleSided_ && a.emission == b.emission &&
         a.mainTex == b.mainTex && a.mainTexST == b.mainTexST && a.heightMap == b.heightMap &&
         a.heightMapRect == b.heightMapRect && a.furrowColor == b.furrowColor && a.angle == b.angle &&
         a.invFade == b.invFade;
}

}  // namespace eng
