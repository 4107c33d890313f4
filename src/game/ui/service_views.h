// The UI that services below this floor show without including it: the toast form of the ads (where
// the host has no toast of its own) and the star-rating dialog of the user data's prompt.
#pragma once

namespace game {

class ADComponent;
class UserDataComponent;

struct ServiceViews {
  static void Attach(ADComponent& ads);
  static void Attach(UserDataComponent& userData);
};

}  // namespace game
