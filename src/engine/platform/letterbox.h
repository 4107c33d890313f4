// Keeps the game's shape in a window of any other. The game is laid out once for the shape it starts
// with (its canvas fit, its camera framing), so a resized window shows it as the largest centred
// rect of that shape, scaled, with bars beside or above it, rather than stretching or cropping it.
#pragma once

#include "engine/core/math.h"
#include "engine/render/camera.h"

namespace eng {

// The largest rect of `shape`'s aspect centred in `drawable` (pixels from its lower-left); all of it
// when either is empty or the shapes differ by less than a pixel.
PixelRect FitAspect(const Vec2i& drawable, const Vec2i& shape);
// The rect is the whole drawable: no bars.
bool FillsDrawable(const PixelRect& rect, const Vec2i& drawable);

}  // namespace eng
