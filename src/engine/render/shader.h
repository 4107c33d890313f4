// A GL program built from GLSL ES 3.00 sources on first use (and again in a new context), with the
// locations of the uniforms the renderer sets looked up once.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"

namespace eng {

// Vertex attribute locations shared by every built-in program and by Mesh's vertex arrays.
namespace attrib {
inline constexpr std::uint32_t kPosition = 0;
inline constexpr std::uint32_t kNormal = 1;
inline constexpr std::uint32_t kUv = 2;
inline constexpr std::uint32_t kColor = 3;
inline constexpr std::uint32_t kModel0 = 4;  // per instance: four columns of the model matrix
inline constexpr std::uint32_t kInstanceColor = 8;
}  // namespace attrib

// Each sampler of the built-in programs reads one fixed texture unit.
namespace texunit {
inline constexpr int kMain = 0;
inline constexpr int kShadow = 1;
inline constexpr int kHeightMap = 2;
inline constexpr int kCameraDepth = 3;
// The batch program's further textures of one run (its first reads kMain).
inline constexpr int kBatch1 = 4;
inline constexpr int kBatch2 = 5;
inline constexpr int kBatch3 = 6;
}  // namespace texunit

enum class ShaderUniform {
  ViewProjection,
  CameraPosition,
  LightDirection,
  LightColor,
  AmbientSky,
  AmbientGround,
  ShadowMatrix,
  ShadowMap,
  ShadowStrength,
  ShadowTexel,
  MainTex,
  MainTexST,
  Emission,
  HeightMap,
  HeightMapOn,
  HeightMapRect,
  FurrowColor,
  Angle,
  CameraDepth,
  InvFade,
  DepthParams,
  ViewportRect,
  Coverage,
  BatchTex1,
  BatchTex2,
  BatchTex3,
  Count
};

class Shader {
 public:
  Shader(std::string name, std::string vertexSource, std::string fragmentSource);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  const std::string& Name() const { return name_; }
  // Builds the program if this context has none yet and makes it current; false when it does not
  // compile (logged once per context).
  bool Use();
  bool Valid() const { return program_ != 0; }
  std::int32_t Location(ShaderUniform u) const { return locations_[static_cast<int>(u)]; }

  void Set(ShaderUniform u, const Mat4& m) const;
  void Set(ShaderUniform u, const Vec4& v) const;
  void Set(ShaderUniform u, const Vec3& v) const;
  void Set(ShaderUniform u, const Vec2& v) const;
  void Set(ShaderUniform u, float v) const;

  // The renderer uploads a camera's values once per program per pass; this remembers which pass.
  std::uint64_t PassStamp() const { return passStamp_; }
  void SetPassStamp(std::uint64_t stamp) { passStamp_ = stamp; }

 private:
  bool Build();
  void Release();

  std::string name_;
  std::string vertexSource_;
  std::string fragmentSource_;
  std::uint32_t program_ = 0;
  std::uint32_t generation_ = 0;
  std::uint32_t failedGeneration_ = 0;
  std::int32_t locations_[static_cast<int>(ShaderUniform::Count)];
  std::uint64_t passStamp_ = 0;
};

}  // namespace eng
