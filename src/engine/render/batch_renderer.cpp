/*
 * Draws CPU-built triangles by copying a whole batch into one shared vertex and index buffer, then
 * issuing a draw call per run with that run's texture and clip rectangle. Blend, cull and depth
 * state is set once for the batch, so runs differ only in texture, coverage and clipping. The
 * buffers live across batches and are made anew when GlState reports another context generation.
 * Draw uses whatever target is bound; DrawToWindow binds the window first and then takes the same
 * path.
 */
#include "engine/render/batch_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <memory>

#include "engine/render/gl_state.h"
#include "engine/render/pixel_texture.h"
#include "engine/render/shader.h"

namespace eng {
namespace {

// The text starts right after the bracket because GLSL ES accepts #version only at the very start.
// The locations must match the attrib constants that Ensure uses.
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Coverage-only textures (glyph atlases) hold their coverage in the red channel.
constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uMainTex;
uniform float uCoverage;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  vec4 t = texture(uMainTex, vUv);
  if (uCoverage > 0.5) t = vec4(1.0, 1.0, 1.0, t.r);
  fragColor = vColor * t;
}
)";

// The buffers are reused by every batch; they grow to the largest one seen.
struct Buffers {
  // The context generation in which the names below were made; Ensure compares it with the current
  // one.
  std::uint32_t generation = 0;
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
  // Allocated size, not the size of the last upload; Upload grows it.
  size_t vboBytes = 0;
  size_t iboBytes = 0;
};

// Being local to the function, the shader object is constructed at the first draw and not at
// program start.
Shader& BatchShader() {
  static Shader shader("batch", kVertexShader, kFragmentShader);
  return shader;
}

Buffers& Ensure() {
  static Buffers buffers;
  if (buffers.generation == GlState::Generation() && buffers.vao != 0) return buffers;
  // Names of an earlier context mean nothing in this one.
  buffers = Buffers{};
  buffers.generation = GlState::Generation();
  glGenVertexArrays(1, &buffers.vao);
  glGenBuffers(1, &buffers.vbo);
  glGenBuffers(1, &buffers.ibo);
  GlState::BindVertexArray(buffers.vao);
  GlState::BindArrayBuffer(buffers.vbo);
  // The vertex array records this binding, so it has to be made while that array is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.ibo);
  const GLsizei stride = sizeof(BatchVertex);
  glEnableVertexAttribArray(attrib::kPosition);
  glVertexAttribPointer(attrib::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(BatchVertex, position)));
  glEnableVertexAttribArray(attrib::kUv);
  glVertexAttribPointer(attrib::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(BatchVertex, uv)));
  glEnableVertexAttribArray(attrib::kColor);
  // Normalised, so a byte of 255 reaches the shader as 1.0 and 128 as about 0.5.
  glVertexAttribPointer(attrib::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(BatchVertex, color)));
  return buffers;
}

// The buffer that `capacity` describes must be bound to `target`. Growth at least doubles, so
// slowly growing batches rarely reallocate: with 1000 bytes held, a need for 1200 allocates 2000,
// and a need for 5000 allocates 5000. Reallocating drops the old contents, which the copy from
// offset 0 replaces.
void Upload(GLenum target, size_t bytes, const void* data, size_t& capacity) {
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

int BatchRenderer::Draw(const BatchDraw& batch) {
  if (batch.indices.empty() || batch.runs.empty() || batch.vertices.empty()) return 0;
  if (!GlState::SyncContext()) return 0;
  Shader& shader = BatchShader();
  if (!shader.Use()) return 0;
  Buffers& buffers = Ensure();
  GlState::BindVertexArray(buffers.vao);
  GlState::BindArrayBuffer(buffers.vbo);
  Upload(GL_ARRAY_BUFFER, batch.vertices.size_bytes(), batch.vertices.data(), buffers.vboBytes);
  // The element buffer belongs to the vertex array bound above.
  Upload(GL_ELEMENT_ARRAY_BUFFER, batch.indices.size_bytes(), batch.indices.data(), buffers.iboBytes);

  shader.Set(ShaderUniform::ViewProjection, batch.viewProjection);
  GlState::ResetUncachedState();
  GlState::Blend(BlendMode::Alpha);
  // Both windings are drawn, so callers need not order their triangles' corners.
  GlState::CullBackFaces(false);
  GlState::ColorWrite(true);
  GlState::DepthWrite(false);
  GlState::DepthTest(batch.depthTest);
  int drawCalls = 0;
  for (const BatchRun& run : batch.runs) {
    // Skipped runs are not counted, so the result can be lower than the number of runs.
    if (run.indexCount == 0 || run.firstIndex + run.indexCount > batch.indices.size()) continue;
    Texture* texture = run.texture ? run.texture : PixelTexture::White();
    const GLuint name = texture->Handle();
    GlState::BindTexture(texunit::kMain, GL_TEXTURE_2D, name);
    shader.Set(ShaderUniform::Coverage, texture->CoverageOnly() ? 1.0f : 0.0f);
    GlState::Scissor(run.clipped, run.clipX, run.clipY, run.clipWidth, run.clipHeight);
    // With an element buffer bound the last argument is a byte offset: firstIndex 6 becomes 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(run.firstIndex) * sizeof(std::uint32_t)));
    ++drawCalls;
  }
  // Clipping would otherwise carry over from the last run and also cut later clears and draws.
  GlState::Scissor(false);
  return drawCalls;
}

// A window without area, such as a minimised one, draws nothing and leaves the framebuffer binding
// alone.
int BatchRenderer::DrawToWindow(const BatchDraw& batch, int width, int height) {
  if (width <= 0 || height <= 0 || !GlState::SyncContext()) return 0;
  GlState::BindFramebuffer(0);
  GlState::Viewport(0, 0, width, height);
  return Draw(batch);
}

}  // namespace eng
