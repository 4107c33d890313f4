// The id pair every event class needs, written once: an event class derives from
// GameEvent<itself> (or GameEvent<itself, SharedBase> when its fields come from a shared base that
// derives from GameEventArgs) and gets the class-wide EventId() and the instance's Id().
#pragma once

#include <type_traits>

#include "framework/event/game_event_args.h"

namespace fw {

template <typename Derived, typename Base = GameEventArgs>
class GameEvent : public Base {
  static_assert(std::is_base_of_v<GameEventArgs, Base>, "events derive from GameEventArgs");

 public:
  static int EventId() { return EventIdOf<Derived>(); }
  int Id() const override { return EventId(); }
};

}  // namespace fw
