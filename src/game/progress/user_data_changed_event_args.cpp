/*
 * Fill sets all three fields of an event and returns it for direct firing; Clear drops both boxed
 * values again.
 */
#include "game/progress/user_data_changed_event_args.h"

namespace game {

UserDataChangedEventArgs* UserDataChangedEventArgs::Fill(UserDataType type, std::any oldValue, std::any value) {
  type_ = type;
  oldValue_ = std::move(oldValue);
  value_ = std::move(value);
  return this;
}

void UserDataChangedEventArgs::Clear() {
  type_ = static_cast<UserDataType>(0);
  oldValue_.reset();
  value_.reset();
}

}  // namespace game
