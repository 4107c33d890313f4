// What a UserDataChangedEventArgs announces. There is no 0: a cleared event has no type.
#pragma once

#include <cstdint>

namespace game {

enum class UserDataType : std::int32_t {
  MONEY = 1,
  ADD_EFFECT = 2,  // kept for its number; nothing fires it
  GAME_LEVEL = 3,
  AD2MONEY_LV = 4,
  PLAYER_LV = 5,
  STONE = 6,
};

}  // namespace game
