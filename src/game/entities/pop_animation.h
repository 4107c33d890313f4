// The timelines of the floating texts and emojis. Both run on unscaled time, so they keep moving while
// the game is paused, and end by hiding their entity by the id of the show that started them, through
// the safe hide: an entity hidden early (and perhaps shown again under a new id) is left alone.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace fw {
class Entity;
}

namespace game {

class EntityBase;

struct PopAnimation {
  static constexpr float kTextFadeSeconds = 0.25f;
  static constexpr float kEmojiHoldSeconds = 0.2f;

  // Sets the entity's text mesh to `content` at full opacity, grows it from 0 to 1 while it moves to
  // `endPos` over `duration`, then fades it out.
  static void PlayText(fw::Entity& entity, const std::string& content, const eng::Vec3& endPos, float duration);
  // Grows the entity from 0 to 1 while it moves to `endPos` over `duration`, then holds briefly.
  static void PlayEmoji(EntityBase& logic, const eng::Vec3& endPos, float duration);
};

}  // namespace game
