/*
 * Supplies the event's id, derived from its type.
 */
#include "game/progress/exit_game_event_args.h"

namespace game {

int ExitGameEventArgs::EventId() { return fw::EventIdOf<ExitGameEventArgs>(); }

}  // namespace game
