/*
 * Draws CPU-built triangle batches: Draw() uploads the vertices and indices into one pair of
 * reused buffers, sets the blend and depth state, then makes one indexed draw call per run with
 * that run's textures and clip rectangle. Whatever a holder keeps open is drawn first, so batches
 * reach the target in the order they were made. The buffers belong to one GL context generation
 * and are made again when it changes or when an upload fails. DrawToWindow() binds the window's
 * framebuffer and then goes the same way.
 */
#include "engine/render/batch_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/gl_state.h"
#include "engine/render/gl_upload.h"
#include "engine/render/pixel_texture.h"
#include "engine/render/shader.h"

namespace eng {
namespace {

// The slot arrives as a float, so 0.5 is added before the cut to int: 2.0 becomes 2.5 and then 2,
// and a value slightly below 2 still gives 2. `flat` keeps it from being interpolated across the
// triangle.
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in float aSlot;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
flat out int vSlot;
void main() {
  vUv = aUv;
  vColor = aColor;
  vSlot = int(aSlot + 0.5);
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Coverage-only textures (glyph atlases) hold their coverage in the red channel; uCoverage says which
// slots hold one. GLSL ES 3.00 indexes samplers by constants only, hence the branches.
constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uMainTex;
uniform sampler2D uBatchTex1;
uniform sampler2D uBatchTex2;
uniform sampler2D uBatchTex3;
uniform vec4 uCoverage;
in vec2 vUv;
in vec4 vColor;
flat in int vSlot;
out vec4 fragColor;
void main() {
  vec4 t;
  float coverage;
  if (vSlot == 0) {
    t = texture(uMainTex, vUv);
    coverage = uCoverage.x;
  } else if (vSlot == 1) {
    t = texture(uBatchTex1, vUv);
    coverage = uCoverage.y;
  } else if (vSlot == 2) {
    t = texture(uBatchTex2, vUv);
    coverage = uCoverage.z;
  } else {
    t = texture(uBatchTex3, vUv);
    coverage = uCoverage.w;
  }
  if (coverage > 0.5) t = vec4(1.0, 1.0, 1.0, t.r);
  fragColor = vColor * t;
}
)";

// Indexed by slot, in the same order as the shader's samplers and the components of uCoverage.
constexpr int kSlotUnits[kRunTextures] = {texunit::kMain, texunit::kBatch1, texunit::kBatch2, texunit::kBatch3};

// The buffer must already be bound to `target`, and `capacity` must be its own. Growth at least
// doubles: with 1000 bytes held, 1200 make it 2000 and 5000 make it 5000, so slowly growing
// batches do not reallocate each time.
void Upload(GLenum target, size_t bytes, const void* data, size_t& capacity) {
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

BatchRenderer::BatchRenderer()
    : shader_(std::make_unique<Shader>("batch", kVertexShader, kFragmentShader)),
      white_(std::make_unique<PixelTexture>(1, 1, PixelFormat::Rgba8)) {
  // One opaque white texel; multiplying by it leaves the vertex colour unchanged.
  std::fill(white_->Pixels(), white_->Pixels() + 4, std::uint8_t{255});
  white_->MarkAllDirty();
}

BatchRenderer::~BatchRenderer() { ReleaseBuffers(); }

void BatchRenderer::ReleaseBuffers() {
  // Names of an earlier context mean nothing in this one.
  if (vao_ != 0 && generation_ == GlState::Generation()) {
    // The cached bindings are dropped along with the objects, since GL may hand out the same names
    // again and a stale cache would then take a new object for one already bound.
    GlState::ForgetVertexArray(vao_);
    GlState::ForgetBuffer(vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
  }
  vao_ = vbo_ = ibo_ = 0;
  // Zero capacity makes the next Upload allocate storage for the new buffers.
  vboBytes_ = iboBytes_ = 0;
}

bool BatchRenderer::EnsureBuffers() {
  if (generation_ == GlState::Generation() && vao_ != 0) return true;
  ReleaseBuffers();
  generation_ = GlState::Generation();
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  GlState::BindVertexArray(vao_);
  GlState::BindArrayBuffer(vbo_);
  // The vertex array records this binding, so it must be bound first. Draw() then gets the index
  // buffer back by binding the vertex array alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const GLsizei stride = sizeof(BatchVertex);
  glEnableVertexAttribArray(attrib::kPosition);
  glVertexAttribPointer(attrib::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(BatchVertex, position)));
  // The slot uses the location named for normals, which is location 1 in the shader, as a single
  // float.
  glEnableVertexAttribArray(attrib::kNormal);
  glVertexAttribPointer(attrib::kNormal, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(BatchVertex, slot)));
  glEnableVertexAttribArray(attrib::kUv);
  glVertexAttribPointer(attrib::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(BatchVertex, uv)));
  glEnableVertexAttribArray(attrib::kColor);
  // GL_TRUE scales the colour bytes to 0..1, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(attrib::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(BatchVertex, color)));
  return true;
}

void BatchRenderer::CloseHolding() {
  DrawHeld();
  holding_ = false;
}

void BatchRenderer::Hold(Holder* holder) {
  // The same holder may call again without a draw, which lets it keep adding to its batch.
  if (held_ && held_ != holder) DrawHeld();
  held_ = holder;
}

void BatchRenderer::DrawHeld() {
  // Cleared first: the holder draws through Draw(), which would otherwise come back here.
  if (Holder* h = std::exchange(held_, nullptr)) h->DrawHeld();
}

void BatchRenderer::Forget(const Holder* holder) {
  // Forgets without drawing, so no pointer to a destroyed holder is left behind.
  if (held_ == holder) held_ = nullptr;
}

int BatchRenderer::Draw(const BatchDraw& batch) {
  // Comes before the early returns, so even an empty batch causes the held one to be drawn.
  DrawHeld();
  if (batch.indices.empty() || batch.runs.empty() || batch.vertices.empty()) return 0;
  if (!GlState::SyncContext()) return 0;
  Shader& shader = *shader_;
  if (!shader.Use() || !EnsureBuffers()) return 0;
  GlState::BindVertexArray(vao_);
  GlState::BindArrayBuffer(vbo_);
  GlUpload::ClearErrors();
  Upload(GL_ARRAY_BUFFER, batch.vertices.size_bytes(), batch.vertices.data(), vboBytes_);
  // The element buffer belongs to the vertex array bound above.
  Upload(GL_ELEMENT_ARRAY_BUFFER, batch.indices.size_bytes(), batch.indices.data(), iboBytes_);
  if (const std::string error = GlUpload::TakeError(); !error.empty()) {
    // The buffers' size is unknown now: they are made again for the next batch.
    if (!uploadFailureLogged_) {
      Log::Error("A batch of {} vertices is not drawn: its upload failed with {}", batch.vertices.size(), error);
    }
    // Stays set, so a failure that repeats every frame is logged once.
    uploadFailureLogged_ = true;
    ReleaseBuffers();
    return 0;
  }

  shader.Set(ShaderUniform::ViewProjection, batch.viewProjection);
  GlState::ResetUncachedState();
  GlState::Blend(BlendMode::Alpha);
  GlState::CullBackFaces(false);
  GlState::ColorWrite(true);
  GlState::DepthWrite(false);
  GlState::DepthTest(batch.depthTest);
  int drawCalls = 0;
  for (const BatchRun& run : batch.runs) {
    if (run.indexCount == 0 || run.firstIndex + run.indexCount > batch.indices.size()) continue;
    // Names first: a texture's first Handle() uploads it through a unit, which may be one bound here.
    Vec4 coverage{0.0f};
    GLuint names[kRunTextures];
    for (int slot = 0; slot < kRunTextures; ++slot) {
      Texture* t = slot == 0 ? run.texture : run.more[static_cast<std::size_t>(slot - 1)];
      Texture* texture = t ? t : white_.get();
      names[slot] = texture->Handle();
      coverage[slot] = texture->CoverageOnly() ? 1.0f : 0.0f;
    }
    // Every slot is bound, with white in the unused ones, so no texture of an earlier run stays in
    // a unit.
    for (int slot = 0; slot < kRunTextures; ++slot) GlState::BindTexture(kSlotUnits[slot], GL_TEXTURE_2D, names[slot]);
    shader.Set(ShaderUniform::Coverage, coverage);
    GlState::Scissor(run.clipped, run.clipX, run.clipY, run.clipWidth, run.clipHeight);
    // The offset is in bytes: a first index of 6 starts at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(run.firstIndex) * sizeof(std::uint32_t)));
    ++drawCalls;
  }
  // Clipping is switched off so that the last run's rectangle does not cut later drawing.
  GlState::Scissor(false);
  drawCalls_ += drawCalls;
  return drawCalls;
}

int BatchRenderer::DrawToWindow(const BatchDraw& batch, int width, int height) {
  // The context is checked here as well because the binding and viewport calls come before
  // Draw()'s own check.
  if (width <= 0 || height <= 0 || !GlState::SyncContext()) return 0;
  GlState::BindFramebuffer(0);
  GlState::Viewport(0, 0, width, height);
  return Draw(batch);
}

}  // namespace eng
