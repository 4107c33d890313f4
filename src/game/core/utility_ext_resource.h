// The scrambling of the resource packs: the first 220 bytes of a pack are XORed with the key's
// bytes, the key starting again at every 13th byte; the rest is stored as it is. XOR is its own
// inverse, so the same operation scrambles (the pack builder) and descrambles (the loader).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "game/core/const.h"

namespace game::UtilityExt {

struct Resource {
  static constexpr size_t kScrambledLength = 220;

  // A copy of `bytes` with its first kScrambledLength bytes XORed with `key`'s bytes; the input is
  // left unchanged. A shorter input has all of its bytes XORed (the loader refuses such a pack
  // before it gets here); an empty key changes nothing.
  static std::string Descramble(std::string_view bytes, std::string_view key = Const::RES_KEY);
};

}  // namespace game::UtilityExt
