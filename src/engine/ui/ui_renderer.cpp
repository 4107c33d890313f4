#include "engine/ui/ui_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>

#include "engine/core/log.h"
#include "engine/ui/gl_state_guard.h"
#include "engine/ui/ui_gl.h"
#include "engine/ui/ui_mesh.h"
#include "engine/ui/ui_texture.h"

namespace eng {
namespace {

constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aAlphaTexture;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out float vAlphaTexture;
void main() {
  vUv = aUv;
  vColor = aColor;
  vAlphaTexture = aAlphaTexture;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Glyph atlases hold coverage in the red channel only; other textures are plain RGBA.
constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
in float vAlphaTexture;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  if (vAlphaTexture > 0.5) t = vec4(1.0, 1.0, 1.0, t.r);
  fragColor = vColor * t;
}
)";

GLuint Compile(GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = GL_FALSE;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof(log), nullptr, log);
    Log::Error("UI shader does not compile: {}", log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

UiRenderer& UiRenderer::Instance() {
  static UiRenderer renderer;
  return renderer;
}

bool UiRenderer::EnsureGl() {
  if (generation_ == UiGl::Generation()) return program_ != 0;
  generation_ = UiGl::Generation();
  program_ = vao_ = vbo_ = ibo_ = 0;
  vboBytes_ = iboBytes_ = 0;
  GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
  if (!vs || !fs) return false;
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof(log), nullptr, log);
    Log::Error("UI shader does not link: {}", log);
    glDeleteProgram(p);
    return false;
  }
  program_ = p;
  viewProjectionLocation_ = glGetUniformLocation(p, "uViewProjection");
  textureLocation_ = glGetUniformLocation(p, "uTexture");

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, alphaTexture)));
  return true;
}

void UiRenderer::Begin(const Mat4& viewProjection, bool depthTest) {
  vertices_.clear();
  indices_.clear();
  runs_.clear();
  viewProjection_ = viewProjection;
  depthTest_ = depthTest;
  begun_ = true;
}

void UiRenderer::Add(const UiMesh& mesh, const Mat4& model, const Color& tint) {
  if (!begun_ || mesh.Empty()) return;
  const auto& src = mesh.Vertices();
  const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
  for (const UiMeshVertex& v : src) {
    const Vec4 p = model * Vec4(v.position, 0.0f, 1.0f);
    const Color c = v.color * tint;
    vertices_.push_back(
        {{p.x, p.y, p.z}, {v.uv.x, v.uv.y}, {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}, 0.0f});
  }
  const auto& idx = mesh.Indices();
  for (const UiMeshBatch& b : mesh.Batches()) {
    UiTexture* texture = b.texture ? b.texture : UiTexture::White();
    const float alphaTexture = texture->Format() == UiTextureFormat::Alpha8 ? 1.0f : 0.0f;
    if (runs_.empty() || runs_.back().texture != texture) {
      runs_.push_back({texture, static_cast<std::uint32_t>(indices_.size()), 0});
    }
    for (std::uint32_t i = 0; i < b.indexCount; ++i) {
      const std::uint32_t vi = idx[b.firstIndex + i];
      vertices_[base + vi].alphaTexture = alphaTexture;
      indices_.push_back(base + vi);
    }
    runs_.back().indexCount += b.indexCount;
  }
}

void UiRenderer::End() {
  begun_ = false;
  lastDrawCalls_ = 0;
  if (indices_.empty() || !UiGl::SyncContext()) return;
  GlStateGuard guard;
  if (!EnsureGl()) return;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glUseProgram(program_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const size_t vbytes = vertices_.size() * sizeof(Vertex);
  const size_t ibytes = indices_.size() * sizeof(std::uint32_t);
  if (vbytes > vboBytes_) {
    vboBytes_ = std::max(vbytes, vboBytes_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), vertices_.data());
  if (ibytes > iboBytes_) {
    iboBytes_ = std::max(ibytes, iboBytes_ * 2);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboBytes_), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), indices_.data());

  glUniformMatrix4fv(viewProjectionLocation_, 1, GL_FALSE, &viewProjection_[0][0]);
  glUniform1i(textureLocation_, 0);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  if (depthTest_) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glActiveTexture(GL_TEXTURE0);
  for (const Run& r : runs_) {
    const GLuint tex = r.texture->GlTexture();
    glBindTexture(GL_TEXTURE_2D, tex);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(r.firstIndex) * sizeof(std::uint32_t)));
    ++lastDrawCalls_;
  }
}

}  // namespace eng
