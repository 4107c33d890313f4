/*
 * Turns a pair of GLSL sources into a linked GL program and passes uniform values to it. Use() is
 * the way in: it calls Build() when there is no program for the current GlState generation, and
 * otherwise only binds the one it has. Build() compiles both stages, links them, stores the
 * uniform locations and ties the samplers to their texture units. The Set() overloads write to
 * whichever program is current, so Use() has to come before them.
 */
#include "engine/render/shader.h"

#include <GLES3/gl3.h>

#include <glm/gtc/type_ptr.hpp>

#include <string>

#include "engine/core/log.h"
#include "engine/render/gl_state.h"

namespace eng {

namespace {

// Same order as ShaderUniform, since Build() uses one index for this table and for locations_. The
// assert below checks only the count: two swapped names would still compile and send values to the
// wrong uniforms.
const char* const kUniformNames[] = {
    "uViewProjection", "uCameraPosition", "uLightDirection", "uLightColor",    "uAmbientSky",  "uAmbientGround",
    "uShadowMatrix",   "uShadowMap",      "uShadowStrength", "uShadowTexel",   "uMainTex",     "uMainTexST",
    "uEmission",       "uHeightMap",      "uHeightMapOn",    "uHeightMapRect", "uFurrowColor", "uAngle",
    "uCameraDepth",    "uInvFade",        "uDepthParams",    "uViewportRect",  "uCoverage",    "uBatchTex1",
    "uBatchTex2",      "uBatchTex3",
};
static_assert(sizeof(kUniformNames) / sizeof(kUniformNames[0]) == static_cast<size_t>(ShaderUniform::Count));

GLuint Compile(GLenum type, const std::string& source, const std::string& name) {
  GLuint shader = glCreateShader(type);
  if (shader == 0) return 0;
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    char info[1024] = {};
    glGetShaderInfoLog(shader, sizeof(info) - 1, nullptr, info);
    Log::Error("Shader '{}' ({}) does not compile: {}", name, type == GL_VERTEX_SHADER ? "vertex" : "fragment", info);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource)
    : name_(std::move(name)), vertexSource_(std::move(vertexSource)), fragmentSource_(std::move(fragmentSource)) {
  // -1 is GL's answer for a missing uniform, so a Set() before the first build does nothing.
  for (GLint& l : locations_) l = -1;
}

Shader::~Shader() { Release(); }

// The program is deleted only in the generation that made it. After a context change the same
// number may name a new object, so the old one is just dropped.
void Shader::Release() {
  if (program_ != 0 && generation_ == GlState::Generation()) {
    GlState::ForgetProgram(program_);
    glDeleteProgram(program_);
  }
  program_ = 0;
}

bool Shader::Build() {
  Release();
  generation_ = GlState::Generation();
  // A new program holds none of the values uploaded earlier, so the old pass stamp must not
  // survive.
  passStamp_ = 0;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource_, name_);
  GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource_, name_) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // A shader that is still attached is only marked for deletion and goes away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char info[1024] = {};
    glGetProgramInfoLog(program, sizeof(info) - 1, nullptr, info);
    Log::Error("Shader '{}' does not link: {}", name_, info);
    glDeleteProgram(program);
    return false;
  }
  program_ = program;
  for (int i = 0; i < static_cast<int>(ShaderUniform::Count); ++i) {
    locations_[i] = glGetUniformLocation(program_, kUniformNames[i]);
  }
  // glUniform1i acts on the current program. The units are kept in the program, so once per build
  // is enough.
  GlState::UseProgram(program_);
  const struct {
    ShaderUniform sampler;
    int unit;
  } samplers[] = {{ShaderUniform::MainTex, texunit::kMain},        {ShaderUniform::ShadowMap, texunit::kShadow},
                  {ShaderUniform::HeightMap, texunit::kHeightMap}, {ShaderUniform::CameraDepth, texunit::kCameraDepth},
                  {ShaderUniform::BatchTex1, texunit::kBatch1},    {ShaderUniform::BatchTex2, texunit::kBatch2},
                  {ShaderUniform::BatchTex3, texunit::kBatch3}};
  for (const auto& s : samplers) {
    if (GLint l = Location(s.sampler); l >= 0) glUniform1i(l, s.unit);
  }
  return true;
}

bool Shader::Use() {
  const std::uint32_t gen = GlState::Generation();
  if (program_ == 0 || generation_ != gen) {
    // Sources that failed are not compiled and logged again on every call; a new generation gets
    // another try.
    if (failedGeneration_ == gen) return false;
    if (!Build()) {
      failedGeneration_ = gen;
      return false;
    }
  }
  GlState::UseProgram(program_);
  return true;
}

void Shader::Set(ShaderUniform u, const Mat4& m) const {
  if (GLint l = Location(u); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(m));
}

void Shader::Set(ShaderUniform u, const Vec4& v) const {
  if (GLint l = Location(u); l >= 0) glUniform4f(l, v.x, v.y, v.z, v.w);
}

void Shader::Set(ShaderUniform u, const Vec3& v) const {
  if (GLint l = Location(u); l >= 0) glUniform3f(l, v.x, v.y, v.z);
}

void Shader::Set(ShaderUniform u, const Vec2& v) const {
  if (GLint l = Location(u); l >= 0) glUniform2f(l, v.x, v.y);
}

void Shader::Set(ShaderUniform u, float v) const {
  if (GLint l = Location(u); l >= 0) glUniform1f(l, v);
}

}  // namespace eng
