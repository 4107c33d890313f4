// The one place that talks to GL's binding and fixed-function state. Every renderer path (meshes,
// the UI's and the debugger's batches, textures) sets state through GlState, which skips calls that
// would change nothing. A context made current from outside may hold any state, so the renderer
// calls Invalidate() at the start of each frame.
//
// GlState also tracks the GL context: meshes, textures and programs remember the context generation
// they were made in and are made again when a new context replaces the old one (a test creating a
// fresh context, an Android app resuming after its context was lost).
#pragma once

#include <cstdint>

namespace eng {

enum class BlendMode { Opaque, Alpha, Additive };

class GlState {
 public:
  static constexpr int kTextureUnits = 8;

  // Checks that a context is current and whether it is the one the resources were made in (a fresh
  // context, or an older one made current again, starts a new generation).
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

  static void UseProgram(std::uint32_t program);
  static void BindVertexArray(std::uint32_t vao);
  static void BindArrayBuffer(std::uint32_t buffer);
  // Leaves `unit` the active one even when it holds `texture` already: uploads that follow
  // (glTexSubImage2D, glTexParameteri) act on the active unit's texture.
  static void BindTexture(int unit, std::uint32_t target, std::uint32_t texture);
  static void BindFramebuffer(std::uint32_t framebuffer);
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
  static void ForgetProgram(std::uint32_t program);
  static void ForgetVertexArray(std::uint32_t vao);
  static void ForgetBuffer(std::uint32_t buffer);
  static void ForgetTexture(std::uint32_t texture);
  static void ForgetFramebuffer(std::uint32_t framebuffer);

 private:
  static std::uint32_t generation_;
};

}  // namespace eng
