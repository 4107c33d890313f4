#include "game/core/utility_ext_resource.h"

#include <algorithm>

namespace game::UtilityExt {

std::string Resource::Descramble(std::string_view bytes, std::string_view key) {
  std::string copy(bytes);
  if (key.empty()) return copy;
  const size_t count = std::min(copy.size(), kScrambledLength);
  for (size_t i = 0; i < count; ++i) copy[i] = static_cast<char>(copy[i] ^ key[i % key.size()]);
  return copy;
}

}  // namespace game::UtilityExt
