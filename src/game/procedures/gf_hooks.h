// What the floors above the registry add to GF's start and end: the dictionary reader, the keyboard
// focus of the forms, and the UI that the ads and the user data show without including it.
#pragma once

#include "game/core/gf.h"

namespace game {

GF::Hooks GameGFHooks();

}  // namespace game
