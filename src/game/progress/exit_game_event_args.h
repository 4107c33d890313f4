// The game is quitting or going to the background. Always fired with FireNow: the process may
// end as soon as the firing call returns.
#pragma once

#include "framework/event/game_event_args.h"

namespace game {

class ExitGameEventArgs : public fw::GameEventArgs {
 public:
  static int EventId();
  int Id() const override { return EventId(); }
  void Clear() override {}
};

}  // namespace game
