// The game is quitting or going to the background. Always fired with FireNow: the process may
// end as soon as the firing call returns.
#pragma once

#include "framework/event/game_event.h"

namespace game {

class ExitGameEventArgs : public fw::GameEvent<ExitGameEventArgs> {
 public:
  void Clear() override {}
};

}  // namespace game
