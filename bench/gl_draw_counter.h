// Counts the GL draw calls a benchmark program makes, whoever makes them (meshes, shadows, UI canvases,
// world text, the letterbox blit): gl_draw_counter.cpp puts its own glDrawElements and
// glDrawElementsInstanced in front of the GL library's and hands each call on.
#pragma once

namespace bench {

long GlDrawCount();

}  // namespace bench
