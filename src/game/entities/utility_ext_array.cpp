/*
 * Keeps one process-wide generator, seeded from the random device on first use.
 */
#include "game/entities/utility_ext_array.h"

namespace game::UtilityExt {

std::mt19937& ArrayExt::SharedRandom() {
  static std::mt19937 random{std::random_device{}()};
  return random;
}

}  // namespace game::UtilityExt
