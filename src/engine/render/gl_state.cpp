#include "engine/render/gl_state.h"

#include <GLES3/gl3.h>

namespace eng {

namespace {

// A value no cached name or enum ever takes.
constexpr GLuint kUnknown = 0xFFFFFFFFu;

// Starting values match no real request: flags are ints so that -1 differs from both 0 and 1, and
// a viewport or scissor width of -1 is not valid in GL.
struct Cache {
  GLuint program = kUnknown;
  GLuint vao = kUnknown;
  GLuint arrayBuffer = kUnknown;
  GLuint framebuffer = kUnknown;
  int activeUnit = -1;
  GLuint textures[GlState::kTextureUnits];
  GLenum textureTargets[GlState::kTextureUnits];
  int viewport[4] = {-1, -1, -1, -1};
  int scissorOn = -1;
  int scissor[4] = {-1, -1, -1, -1};
  int depthTest = -1;
  int depthWrite = -1;
  int cull = -1;
  int mirrored = -1;
  int blend = -1;
  int colorWrite = -1;

  Cache() {
    for (int i = 0; i < GlState::kTextureUnits; ++i) {
      textures[i] = kUnknown;
      textureTargets[i] = kUnknown;
    }
  }
};

// What the context current on this thread holds, as GL's own bindings are per thread. It holds no GL
// object and is emptied whenever another context is seen and at the start of every frame, so, unlike
// the GL objects, it is nobody's world's: a texture that outlives its world still forgets its name here.
Cache& State() {
  thread_local Cache cache;
  return cache;
}

// The renderer marks each context it sets up with a value of its generation in the sample-coverage
// value, a state that only matters with GL_SAMPLE_COVERAGE enabled, which nothing enables. A new
// context holds 1.0 and marks stay below 1, so a fresh context, and an older context made current
// again, both show another generation's mark.
float MarkOf(std::uint32_t generation) { return static_cast<float>(generation % 1000u + 1u) / 1024.0f; }

}  // namespace

std::uint32_t GlState::generation_ = 1;

bool GlState::SyncContext() {
  // Stays negative when the query writes nothing; a real coverage value lies between 0 and 1.
  GLfloat value = -1.0f;
  glGetFloatv(GL_SAMPLE_COVERAGE_VALUE, &value);
  if (value < 0.0f) return false;  // no context: the call reached GL's no-op dispatch
  // Marks are multiples of 1/1024, which a float holds exactly, so they can be compared directly.
  // Generation 1 has the mark 2/1024; a fresh context reports 1.0, so the generation becomes 2 and
  // the context is marked 3/1024.
  if (value != MarkOf(generation_)) {
    ContextLost();
    // Comes after ContextLost, so the mark belongs to the new generation; the old mark would start
    // yet another generation at the next call.
    glSampleCoverage(MarkOf(generation_), GL_FALSE);
  }
  return true;
}

void GlState::ContextLost() {
  // Resources compare their stored generation with this number, so raising it is enough to make
  // their old names stale.
  ++generation_;
  Invalidate();
}

void GlState::Invalidate() { State() = Cache(); }

// These states have no cache entry, so each call reaches GL.
void GlState::ResetUncachedState() {
  // Materials drawn in several passes over the same surface need equal depths to pass.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
}

void GlState::UseProgram(GLuint program) {
  Cache& s = State();
  if (s.program == program) return;
  s.program = program;
  glUseProgram(program);
}

void GlState::BindVertexArray(GLuint vao) {
  Cache& s = State();
  if (s.vao == vao) return;
  s.vao = vao;
  glBindVertexArray(vao);
}

void GlState::BindArrayBuffer(GLuint buffer) {
  Cache& s = State();
  if (s.arrayBuffer == buffer) return;
  s.arrayBuffer = buffer;
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
}

void GlState::BindTexture(int unit, GLenum target, GLuint texture) {
  if (unit < 0 || unit >= kTextureUnits) return;
  Cache& s = State();
  if (s.activeUnit != unit) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    s.activeUnit = unit;
  }
  if (s.textures[unit] == texture && s.textureTargets[unit] == target) return;
  // A unit holds one texture per target; clear the other target so a sampler never sees a stale one.
  if (s.textureTargets[unit] != target && s.textureTargets[unit] != kUnknown && s.textures[unit] != 0) {
    glBindTexture(s.textureTargets[unit], 0);
  }
  glBindTexture(target, texture);
  s.textures[unit] = texture;
  s.textureTargets[unit] = target;
}

void GlState::BindFramebuffer(GLuint framebuffer) {
  Cache& s = State();
  if (s.framebuffer == framebuffer) return;
  s.framebuffer = framebuffer;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void GlState::Viewport(int x, int y, int width, int height) {
  Cache& s = State();
  if (s.viewport[0] == x && s.viewport[1] == y && s.viewport[2] == width && s.viewport[3] == height) return;
  s.viewport[0] = x;
  s.viewport[1] = y;
  s.viewport[2] = width;
  s.viewport[3] = height;
  glViewport(x, y, width, height);
}

void GlState::Scissor(bool enabled, int x, int y, int width, int height) {
  Cache& s = State();
  if (s.scissorOn != static_cast<int>(enabled)) {
    s.scissorOn = enabled;
    if (enabled) {
      glEnable(GL_SCISSOR_TEST);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
  }
  // The rectangle is ignored while the test is off. GL keeps the last one, and so does the cache,
  // so enabling again with the same rectangle needs no glScissor.
  if (!enabled) return;
  if (s.scissor[0] == x && s.scissor[1] == y && s.scissor[2] == width && s.scissor[3] == height) return;
  s.scissor[0] = x;
  s.scissor[1] = y;
  s.scissor[2] = width;
  s.scissor[3] = height;
  glScissor(x, y, width, height);
}

// With the test disabled GL writes no depth either, whatever DepthWrite last set.
void GlState::DepthTest(bool enabled) {
  Cache& s = State();
  if (s.depthTest == static_cast<int>(enabled)) return;
  s.depthTest = enabled;
  if (enabled) {
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
}

// The mask also applies to glClear, so a depth clear needs writes enabled.
void GlState::DepthWrite(bool enabled) {
  Cache& s = State();
  if (s.depthWrite == static_cast<int>(enabled)) return;
  s.depthWrite = enabled;
  glDepthMask(enabled ? GL_TRUE : GL_FALSE);
}

void GlState::CullBackFaces(bool enabled) {
  Cache& s = State();
  if (s.cull == static_cast<int>(enabled)) return;
  s.cull = enabled;
  if (enabled) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
  } else {
    glDisable(GL_CULL_FACE);
  }
}

void GlState::FrontFaceMirrored(bool mirrored) {
  Cache& s = State();
  if (s.mirrored == static_cast<int>(mirrored)) return;
  s.mirrored = mirrored;
  glFrontFace(mirrored ? GL_CCW : GL_CW);
}

void GlState::Blend(BlendMode mode) {
  Cache& s = State();
  if (s.blend == static_cast<int>(mode)) return;
  s.blend = static_cast<int>(mode);
  switch (mode) {
    case BlendMode::Opaque:
      // The blend function is left as it was; both blending modes set their own when they enable
      // blending.
      glDisable(GL_BLEND);
      break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      // Alpha has its own factors so that coverage builds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 *
      // 0.5 = 0.75.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      // Adds colour weighted by source alpha and leaves the target's alpha unchanged.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
  }
}

void GlState::ColorWrite(bool enabled) {
  Cache& s = State();
  if (s.colorWrite == static_cast<int>(enabled)) return;
  s.colorWrite = enabled;
  const GLboolean on = enabled ? GL_TRUE : GL_FALSE;
  glColorMask(on, on, on, on);
}

// GL keeps a deleted program in use until another replaces it, so the entry becomes unknown and
// not 0; even UseProgram(0) then reaches GL.
void GlState::ForgetProgram(GLuint program) {
  if (State().program == program) State().program = kUnknown;
}

void GlState::ForgetVertexArray(GLuint vao) {
  if (State().vao == vao) State().vao = kUnknown;
}

// Index buffers are not cached here: their binding belongs to the vertex array.
void GlState::ForgetBuffer(GLuint buffer) {
  if (State().arrayBuffer == buffer) State().arrayBuffer = kUnknown;
}

// A texture may sit in several units, so all are checked. The target is kept, which lets the next
// BindTexture still clear it if the target changes.
void GlState::ForgetTexture(GLuint texture) {
  Cache& s = State();
  for (int i = 0; i < kTextureUnits; ++i) {
    if (s.textures[i] == texture) s.textures[i] = kUnknown;
  }
}

void GlState::ForgetFramebuffer(GLuint framebuffer) {
  if (State().framebuffer == framebuffer) State().framebuffer = kUnknown;
}

}  // namespace eng
