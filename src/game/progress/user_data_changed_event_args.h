// A progress value changed: money, game level, advert-reward level, a vehicle's upgrade level or
// the player vehicle's ore worth. The values are boxed ints; read them with
// std::any_cast<int>(&e.Value()), which gives null instead of throwing. Instances come from the
// reference pool and go back to it after delivery, so a handler must not keep one.
#pragma once

#include <any>

#include "framework/event/game_event.h"
#include "game/progress/user_data_type.h"

namespace game {

class UserDataChangedEventArgs : public fw::GameEvent<UserDataChangedEventArgs> {
 public:
  UserDataType Type() const { return type_; }
  const std::any& OldValue() const { return oldValue_; }
  const std::any& Value() const { return value_; }

  UserDataChangedEventArgs* Fill(UserDataType type, std::any oldValue, std::any value);
  void Clear() override;

 private:
  UserDataType type_ = static_cast<UserDataType>(0);
  std::any oldValue_;
  std::any value_;
};

}  // namespace game
