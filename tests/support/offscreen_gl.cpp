/*
 * Opens a hidden SDL window and then an OpenGL ES context on it, stopping at the first failure
 * with SDL's message kept and ok_ left false for the caller to check.
 */
#include "support/offscreen_gl.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>

namespace testing_support {

OffscreenGl::OffscreenGl(int width, int height) : width_(width), height_(height) {
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = SDL_GetError();
    return;
  }
  // These must precede the window's creation, because SDL applies them when it makes the window
  // and context.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  window_ = SDL_CreateWindow("test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window_) {
    error_ = SDL_GetError();
    return;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error_ = SDL_GetError();
    return;
  }
  MakeCurrent();
  ok_ = true;
}

OffscreenGl::~OffscreenGl() {
  // Runs after a partial construction too, so each handle is checked; the context goes before its
  // window.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void OffscreenGl::MakeCurrent() const {
  if (window_ && context_) SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

OffscreenGl& SharedOffscreenGl(int width, int height) {
  // Later sizes are ignored: asking for 64x64 and then 128x128 gives the 64x64 window twice.
  static const auto gl = std::make_unique<OffscreenGl>(width, height);
  gl->MakeCurrent();
  return *gl;
}

}  // namespace testing_support
