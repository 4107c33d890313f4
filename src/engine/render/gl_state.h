// The one place that talks to GL's binding and fixed-function state. Every renderer path sets state
// through GlState, which skips calls that would change nothing. Code outside the renderer (UI
// canvases, the debugger) may change GL state behind its back, so the renderer calls Invalidate()
// whenever it hands control to such code.
//
// GlState also tracks the GL context: meshes, textures and programs remember the context generation
// they were made in and are made again when a new context replaces the old one (a test creating a
// fresh context, an Android app resuming after its context was lost).
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>

namespace eng {

enum class BlendMode { Opaque, Alpha, Additive };

class GlState {
 public:
  static constexpr int kTextureUnits = 8;

  // Checks that a context is current and whether it is the one the resources were made in.
  // False when no context is current: nothing may be drawn then.
  static bool SyncContext();
  // Counts the contexts seen; a resource made under another generation holds names of a dead context.
  static std::uint32_t Generation() { return generation_; }
  // A context was lost or replaced: every resource makes its GL objects again on next use.
  static void ContextLost();

  // Forget every cached value; the next setter always reaches GL.
  static void Invalidate();
  // Sets the state the renderer relies on but never changes (depth function, stencil off, ...).
  static void ResetUncachedState();

  static void UseProgram(GLuint program);
  static void BindVertexArray(GLuint vao);
  static void BindArrayBuffer(GLuint buffer);
  static void BindTexture(int unit, GLenum target, GLuint texture);
  static void BindFramebuffer(GLuint framebuffer);
  static void Viewport(int x, int y, int width, int height);
  static void Scissor(bool enabled, int x = 0, int y = 0, int width = 0, int height = 0);
  static void DepthTest(bool enabled);
  static void DepthWrite(bool enabled);
  static void CullBackFaces(bool enabled);
  // The engine's axes mirror GL's eye space, so front faces wind clockwise on screen; a mirrored
  // model matrix swaps that.
  static void FrontFaceMirrored(bool mirrored);
  static void Blend(BlendMode mode);
  static void ColorWrite(bool enabled);

  // Resources deleting their names must also drop them from the cache, or a new object that
  // reuses the name would be taken as already bound.
  static void ForgetProgram(GLuint program);
  static void ForgetVertexArray(GLuint vao);
  static void ForgetBuffer(GLuint buffer);
  static void ForgetTexture(GLuint texture);
  static void ForgetFramebuffer(GLuint framebuffer);

 private:
  static std::uint32_t generation_;
};

}  // namespace eng
