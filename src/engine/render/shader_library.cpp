/*
 * Holds the GLSL text of the built-in programs and hands out one Shader per kind. Get() fills an
 * empty slot through Make(), which joins the shared inputs to a vertex body and pairs them with a
 * fragment source. No GL call happens at that point: compiling waits for Shader::Use(). Lit, Unlit
 * and Sector share one vertex body, so its outputs and their fragment inputs must change together.
 */
#include "engine/render/shader_library.h"

#include <memory>

namespace eng {

namespace {

// Every program reads the same vertex and instance layout (see attrib:: in shader.h).
const char* const kVertexInputs = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
uniform mat4 uViewProjection;
)";

// Has no #version line because Make() puts kVertexInputs before it, and that directive must come
// first in the joined text. uMainTexST scales by xy, then shifts by zw: with (2, 2, 0.5, 0) a u of
// 0.25 becomes 1.0.
const char* const kSurfaceVertex = R"(
uniform vec4 uMainTexST;
uniform mat4 uShadowMatrix;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorldPos;
out vec3 vShadowPos;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Inverse transpose of a rotation-and-scale matrix: M * S^-2, without a per-vertex inverse.
  mat3 m = mat3(model);
  vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vNormal = m * (aNormal / max(s2, vec3(1e-12)));
  vUv = aUv * uMainTexST.xy + uMainTexST.zw;
  vColor = aColor * iColor;
  vWorldPos = world.xyz;
  vShadowPos = (uShadowMatrix * world).xyz;
  gl_Position = uViewProjection * world;
}
)";

// ShadowFactor returns 1 (fully lit) outside the map and on faces turned from the light, which get
// no diffuse anyway. The bias is one texel's depth at ndl 1, about 2.33 at ndl 0.6 (0.8 / 0.6 +
// 1), and at most 5. Four offset taps are averaged: two lit taps at strength 0.5 give mix(1, 0.5,
// 0.5) = 0.75. Back faces flip the normal, so both sides are lit as if facing the viewer.
const char* const kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
uniform sampler2D uMainTex;
uniform vec4 uEmission;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform sampler2D uHeightMap;
uniform float uHeightMapOn;
uniform vec4 uHeightMapRect;
uniform vec4 uFurrowColor;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorldPos;
in vec3 vShadowPos;
out vec4 fragColor;

float ShadowFactor(float ndl) {
  if (uShadowStrength <= 0.0 || ndl <= 0.0) return 1.0;
  vec3 p = vShadowPos;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // uShadowTexel: x one texel in map units, y the depth one texel spans along a 45-degree slope.
  // Steeper surfaces need more bias against acne.
  float bias = uShadowTexel.y * (1.0 + min(sqrt(1.0 - ndl * ndl) / max(ndl, 0.05), 4.0));
  float z = p.z - bias;
  float lit = 0.0;
  lit += texture(uShadowMap, vec3(p.xy + vec2(-0.75, -0.25) * uShadowTexel, z));
  lit += texture(uShadowMap, vec3(p.xy + vec2(0.25, -0.75) * uShadowTexel, z));
  lit += texture(uShadowMap, vec3(p.xy + vec2(0.75, 0.25) * uShadowTexel, z));
  lit += texture(uShadowMap, vec3(p.xy + vec2(-0.25, 0.75) * uShadowTexel, z));
  return mix(1.0, lit * 0.25, uShadowStrength);
}

void main() {
  vec4 albedo = texture(uMainTex, vUv) * vColor;
  if (uHeightMapOn > 0.5) {
    vec2 huv = (vWorldPos.xz - uHeightMapRect.xy) / uHeightMapRect.zw;
    if (huv.x >= 0.0 && huv.x <= 1.0 && huv.y >= 0.0 && huv.y <= 1.0) {
      float h = clamp(texture(uHeightMap, huv).r, 0.0, 1.0);
      albedo.rgb = mix(albedo.rgb, uFurrowColor.rgb, h * uFurrowColor.a);
    }
  }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float ndl = dot(n, -uLightDirection);
  float diffuse = max(ndl, 0.0);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 color = albedo.rgb * (ambient + uLightColor * diffuse * ShadowFactor(ndl)) + uEmission.rgb;
  fragColor = vec4(color, albedo.a);
}
)";

// EyeDepth turns a stored depth into a distance along the view: with near 1 and far 100, 0 gives
// 1, 0.5 gives about 1.98 and 1 gives 100. Both depths must be converted before subtracting, as
// perspective depth is not linear. With uInvFade 2, a gap of 0.25 to the scene leaves half the
// alpha, and a fragment behind the scene gets none.
const char* const kUnlitFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uMainTex;
uniform vec4 uEmission;
uniform sampler2D uCameraDepth;
uniform float uInvFade;
uniform vec4 uDepthParams;   // near, far, 1 when orthographic
uniform vec4 uViewportRect;  // pixel origin and size of the camera's view
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorldPos;
in vec3 vShadowPos;
out vec4 fragColor;

float EyeDepth(float d) {
  float n = uDepthParams.x;
  float f = uDepthParams.y;
  if (uDepthParams.z > 0.5) return n + d * (f - n);
  float ndc = d * 2.0 - 1.0;
  return 2.0 * n * f / (f + n - ndc * (f - n));
}

void main() {
  vec4 color = texture(uMainTex, vUv) * vColor;
  color.rgb += uEmission.rgb;
  if (uInvFade > 0.0) {
    vec2 uv = (gl_FragCoord.xy - uViewportRect.xy) / uViewportRect.zw;
    float scene = EyeDepth(texture(uCameraDepth, uv).r);
    color.a *= clamp(uInvFade * (scene - EyeDepth(gl_FragCoord.z)), 0.0, 1.0);
  }
  fragColor = color;
}
)";

// The angle is measured from +V and abs(p.x) mirrors it, so uAngle 45 opens a 90-degree wedge.
// fwidth makes each edge about a pixel soft; its lower limits keep the two smoothstep edges apart,
// since equal edges are undefined.
const char* const kSectorFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uMainTex;
uniform float uAngle;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorldPos;
in vec3 vShadowPos;
out vec4 fragColor;

void main() {
  vec2 p = vUv * 2.0 - 1.0;
  float r = length(p);
  float angle = degrees(atan(abs(p.x), p.y));
  float fr = max(fwidth(r), 1e-4);
  float fa = max(fwidth(angle), 1e-3);
  float inside = (1.0 - smoothstep(1.0 - fr, 1.0, r)) * (1.0 - smoothstep(uAngle - fa, uAngle, angle));
  vec4 color = texture(uMainTex, vUv) * vColor;
  fragColor = vec4(color.rgb, color.a * inside);
}
)";

const char* const kDepthVertex = R"(
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

// Depth is written without any fragment code, but GL ES still needs this stage to link. No texture
// is read, so transparent texels fill depth like solid ones.
const char* const kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// A new kind needs a case here and a slot in shaders_, because Get() indexes by kind and
// dereferences the result.
std::unique_ptr<Shader> Make(ShaderKind kind) {
  const std::string surface = std::string(kVertexInputs) + kSurfaceVertex;
  switch (kind) {
    case ShaderKind::Lit:
      return std::make_unique<Shader>("Lit", surface, kLitFragment);
    case ShaderKind::Unlit:
      return std::make_unique<Shader>("Unlit", surface, kUnlitFragment);
    case ShaderKind::Sector:
      return std::make_unique<Shader>("Sector", surface, kSectorFragment);
    case ShaderKind::Depth:
      return std::make_unique<Shader>("Depth", std::string(kVertexInputs) + kDepthVertex, kDepthFragment);
  }
  return nullptr;
}

}  // namespace

ShaderLibrary::~ShaderLibrary() = default;

// A filled slot is never replaced, so the reference holds for as long as the library does.
Shader& ShaderLibrary::Get(ShaderKind kind) {
  std::unique_ptr<Shader>& shader = shaders_[static_cast<std::size_t>(kind)];
  if (!shader) shader = Make(kind);
  return *shader;
}

}  // namespace eng
