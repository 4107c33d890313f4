/*
 * Looks up vehicles, projects UI nodes to the screen and feeds mouse events to SDL. Points from
 * ScreenPointOf are in engine pixels and can go straight to PushMouseButton, which picks the event
 * type and leaves the conversion to PushMouseEvent. Nothing is kept between calls.
 */
#include "app/player_io.h"

#include <SDL.h>

#include "engine/core/node.h"
#include "engine/platform/app_host.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "framework/entity/entity_manager.h"
#include "game/core/gf.h"
#include "game/entities/entity_extension.h"
#include "game/vehicles/player_entity.h"

namespace app {

game::PlayerEntity* VehicleOf(int entityId) {
  return game::GF::Entity ? game::EntityExtension::LogicAs<game::PlayerEntity>(*game::GF::Entity, entityId) : nullptr;
}

bool ScreenPointOf(const eng::Node& node, eng::Vec2& screen) {
  const auto* rect = node.GetComponent<eng::RectTransform>();
  if (!rect || !game::GF::UICamera) return false;
  const auto corners = rect->WorldCorners();
  // Corners 0 and 2 lie diagonally opposite, so their mean is the centre, also for a rotated rect.
  const eng::Vec3 point = game::GF::UICamera->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
  screen = {point.x, point.y};
  return true;
}

void PushMouseButton(eng::AppHost& host, const eng::Vec2& screen, bool down) {
  PushMouseEvent(host, down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, screen);
}

void PushMouseEvent(eng::AppHost& host, unsigned type, const eng::Vec2& screen, const eng::Vec2& from) {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(host.Window(), &ww, &wh);
  SDL_GL_GetDrawableSize(host.Window(), &dw, &dh);
  if (ww <= 0 || wh <= 0 || dw <= 0 || dh <= 0) return;
  // Engine screen pixels count from the drawable's bottom left; SDL's mouse from the window's top left.
  const int x = static_cast<int>(screen.x * static_cast<float>(ww) / static_cast<float>(dw));
  // Flipped, then scaled: with a drawable 1920 high in a window 960 high, screen y 480 gives (1920
  // - 480) * 960 / 1920 = 720.
  const int y = static_cast<int>((static_cast<float>(dh) - screen.y) * static_cast<float>(wh) / static_cast<float>(dh));
  SDL_Event e{};
  e.type = type;
  // SDL_Event is a union, so only the member that belongs to the type is filled.
  if (type == SDL_MOUSEMOTION) {
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = static_cast<int>(screen.x - from.x);
    e.motion.yrel = -static_cast<int>(screen.y - from.y);
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

}  // namespace app
