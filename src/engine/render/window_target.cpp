#include "engine/render/window_target.h"

#include <GLES3/gl3.h>

#include "engine/render/gl_state.h"

namespace eng {

void ClearWindow(int width, int height, const Color& color) {
  if (!GlState::SyncContext()) return;
  // Through the state cache, so the renderer's idea of the bindings stays true.
  GlState::BindFramebuffer(0);
  GlState::Viewport(0, 0, width, height);
  GlState::Scissor(false);
  GlState::ColorWrite(true);
  GlState::DepthWrite(true);
  glStencilMask(0xFF);
  glClearColor(color.r, color.g, color.b, color.a);
  glClearDepthf(1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void WaitForGl() { glFinish(); }

std::string GlVersionText() {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version ? version : "unknown GL";
}

}  // namespace eng
