#include "app/bots/pointer_hand.h"

#include <SDL.h>

#include "app/player_io.h"
#include "engine/platform/app_host.h"
#include "game/core/gf.h"

namespace app {
namespace {

// A drag this share of the screen's width is past the stick's rim on every screen the game lays out.
constexpr float kDragOfWidth = 0.2f;
// Stick readings closer than this share of a full drag are not worth moving the thumb for.
constexpr float kSteady = 0.02f;

}  // namespace

void PointerHand::Tap(const eng::Vec2& screen) {
  if (tap_ != TapStage::None) return;
  tap_ = TapStage::Press;
  tapAt_ = screen;
}

void PointerHand::Lift() {
  stick_ = eng::Vec2(0.0f);
  tap_ = TapStage::None;
}

bool PointerHand::FreeSpot(eng::Vec2& screen) const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(host_.Window(), &w, &h);
  if (w <= 0 || h <= 0) return false;
  // The lower middle, where a thumb rests, or beside it when a HUD element is there.
  for (const eng::Vec2 at :
       {eng::Vec2(0.5f, 0.3f), eng::Vec2(0.35f, 0.35f), eng::Vec2(0.65f, 0.35f), eng::Vec2(0.5f, 0.45f)}) {
    const eng::Vec2 spot(at.x * static_cast<float>(w), at.y * static_cast<float>(h));
    if (!game::GF::IsPointerOverUIObject(spot)) {
      screen = spot;
      return true;
    }
  }
  return false;
}

void PointerHand::Push(unsigned type, const eng::Vec2& screen) {
  PushMouseEvent(host_, type, screen, at_);
  at_ = screen;
}

void PointerHand::BetweenFrames() {
  if (tap_ != TapStage::None) {
    if (down_ && tap_ == TapStage::Press) {
      Push(SDL_MOUSEBUTTONUP, at_);
      down_ = false;
    } else if (tap_ == TapStage::Press) {
      Push(SDL_MOUSEBUTTONDOWN, tapAt_);
      down_ = true;
      tap_ = TapStage::Release;
    } else {
      Push(SDL_MOUSEBUTTONUP, tapAt_);
      down_ = false;
      tap_ = TapStage::None;
    }
    return;
  }
  if (glm::length(stick_) < kSteady) {
    if (down_) {
      Push(SDL_MOUSEBUTTONUP, at_);
      down_ = false;
    }
    return;
  }
  if (!down_) {
    if (!FreeSpot(anchor_)) return;
    Push(SDL_MOUSEBUTTONDOWN, anchor_);
    down_ = true;
    return;
  }
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(host_.Window(), &w, &h);
  const float drag = kDragOfWidth * static_cast<float>(w);
  const eng::Vec2 target = anchor_ + stick_ * drag;
  if (glm::distance(target, at_) > kSteady * drag) Push(SDL_MOUSEMOTION, target);
}

}  // namespace app
