// The flash of a hit weapon: one colour goes black -> white -> black twice over `duration` seconds of game
// time and is written, at every step, into a named colour of every material of the given renderers.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/tween/tween.h"

namespace eng {
class Renderer;
class World;
}  // namespace eng

namespace game {

struct EmissionBlink {
  // `target` keys the sequence for TweenManager::Kill; a renderer deleted meanwhile is skipped.
  static eng::Sequence Play(eng::World& world, const std::vector<eng::Renderer*>& renderers, std::string colorName,
                            float duration, const void* target);
};

}  // namespace game
