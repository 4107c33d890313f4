// Conversions between screen pixels (lower-left origin) and a UI node's own space, through the
// screen-space root canvas above it. They read the nodes' world transforms, so they are exact once
// the canvas layout has run (each frame, or Canvas::UpdateLayout).
#pragma once

#include "engine/core/math.h"

namespace eng {

class Node;

// False when the node is not under a screen-space canvas or is turned edge-on.
bool ScreenToLocalPoint(const Node& node, const Vec2& screen, Vec2& local);
bool LocalToScreenPoint(const Node& node, const Vec2& local, Vec2& screen);

}  // namespace eng
