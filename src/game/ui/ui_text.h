// The text of a dictionary key in the current language; the key itself without a dictionary, so a
// form opened before the dictionary has loaded still shows something readable.
#pragma once

#include <string>
#include <string_view>

namespace game {

std::string UIText(std::string_view key);

}  // namespace game
