// What the host does to the window's framebuffer around a frame, kept here with the rest of GL.
#pragma once

#include <string>

#include "engine/core/color.h"

namespace eng {

// Clears colour, depth and stencil of the whole window (`width` x `height` pixels); nothing without a
// current context.
void ClearWindow(int width, int height, const Color& color);

// Blocks until GL has done every command given so far (a benchmark's frame includes the GPU's work).
void WaitForGl();

// The current context's GL version text; "unknown GL" without one.
std::string GlVersionText();

}  // namespace eng
