// A hidden SDL window with an OpenGL ES 3.0 context for tests that draw real pixels
// (SDL_VIDEODRIVER=offscreen gives Mesa's software renderer without a display).
//
// A test that needs GL fails without it, never skips: construct the context in the fixture and
// ASSERT_TRUE(gl.Ok()) << gl.Error() before anything draws (SharedOffscreenGl for a program that keeps
// one context for all of its tests).
#pragma once

#include <string>

struct SDL_Window;

namespace testing_support {

class OffscreenGl {
 public:
  OffscreenGl(int width = 64, int height = 64);
  ~OffscreenGl();
  OffscreenGl(const OffscreenGl&) = delete;
  OffscreenGl& operator=(const OffscreenGl&) = delete;

  bool Ok() const { return ok_; }
  const std::string& Error() const { return error_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  SDL_Window* Window() const { return window_; }
  // Makes this context current again (after a test used another one).
  void MakeCurrent() const;

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int width_;
  int height_;
  bool ok_ = false;
  std::string error_;
};

// One context for the whole test program, made on first use with the size of that first call and
// made current on every call.
OffscreenGl& SharedOffscreenGl(int width, int height);

}  // namespace testing_support
