// What the autopilot and the player bots share to read the game and to touch it as a person does: a
// vehicle by its entity id, positions on the ground plane, a UI node's place on the screen, and mouse
// events pushed into SDL's queue so that they take the host's own input path.
#pragma once

#include "engine/core/math.h"

namespace eng {
class AppHost;
class Node;
}  // namespace eng

namespace game {
class PlayerEntity;
}

namespace app {

// The vehicle shown under `entityId`, or null.
game::PlayerEntity* VehicleOf(int entityId);
// The point on the ground plane (y = 0) under `v`.
inline eng::Vec3 Flat(const eng::Vec3& v) { return {v.x, 0.0f, v.z}; }
// The screen point of a UI node's centre, seen by the UI camera; false without a rect or a UI camera.
bool ScreenPointOf(const eng::Node& node, eng::Vec2& screen);
// A left mouse button going down or up at `screen` (the engine's screen point: drawable pixels from the
// bottom left), queued for the host's next frame like the player's own clicks.
void PushMouseButton(eng::AppHost& host, const eng::Vec2& screen, bool down);
// Pushes a left-button mouse event (SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP or SDL_MOUSEMOTION) at an
// engine screen point, in the window's coordinates as a real mouse gives them; `from` is where a
// motion starts. Nothing is pushed while the window has no size.
void PushMouseEvent(eng::AppHost& host, unsigned type, const eng::Vec2& screen, const eng::Vec2& from = {});

}  // namespace app
