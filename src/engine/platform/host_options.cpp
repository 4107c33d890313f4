/*
 * Turns a window size given as text into two checked integers, split at the first x.
 */
#include "engine/platform/host_options.h"

#include <charconv>

namespace eng {

std::optional<Vec2i> ParseWindowSize(std::string_view text) {
  constexpr int kMaxSide = 16384;
  const size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  auto side = [](std::string_view s) -> std::optional<int> {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole part must be digits in range: "540x960x2" fails because its second side is
    // "960x2", and "540x" because that side is empty.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < 1 || v > kMaxSide) return std::nullopt;
    return v;
  };
  auto w = side(text.substr(0, x));
  auto h = side(text.substr(x + 1));
  if (!w || !h) return std::nullopt;
  return Vec2i(*w, *h);
}

}  // namespace eng
