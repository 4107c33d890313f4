/*
 * Blends colours and parses colour text into floats from 0 to 1. TryParseHtml branches on the
 * leading '#': without it the text is lowercased and looked up as a name, with it the digits are
 * checked, gathered as bytes and divided by 255. `out` is written only on success.
 */
#include "engine/core/color.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace eng {

Color Color::Lerp(const Color& a, const Color& b, float t) {
  // Without the clamp, a t outside 0..1 would run past either colour.
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr std::array<std::pair<const char*, Color>, 14> kNamed = {{
    {"red", {1, 0, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"blue", {0, 0, 1, 1}},
    {"darkblue", {0, 0, 160.0f / 255, 1}},
    {"lightblue", {173.0f / 255, 216.0f / 255, 230.0f / 255, 1}},
    {"purple", {128.0f / 255, 0, 128.0f / 255, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"fuchsia", {1, 0, 1, 1}},
    {"white", {1, 1, 1, 1}},
    {"silver", {192.0f / 255, 192.0f / 255, 192.0f / 255, 1}},
    {"grey", {128.0f / 255, 128.0f / 255, 128.0f / 255, 1}},
    {"black", {0, 0, 0, 1}},
    {"orange", {1, 165.0f / 255, 0, 1}},
}};

}  // namespace

bool Color::TryParseHtml(const std::string_view text, Color& out) {
  if (text.empty()) return false;
  if (text[0] != '#') {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "gray") lower = "grey";
    // This is the half-bright green of 128, unlike Color::Green(), which equals "lime".
    if (lower == "green") {
      out = {0, 128.0f / 255, 0, 1};
      return true;
    }
    for (const auto& [name, color] : kNamed) {
      if (lower == name) {
        out = color;
        return true;
      }
    }
    return false;
  }
  std::string_view hex = text.substr(1);
  // Checking the digits first means the sums below never meet the -1 of HexDigit.
  for (char c : hex) {
    if (HexDigit(c) < 0) return false;
  }
  // Alpha starts at 255, so the three- and six-digit forms come out opaque.
  std::array<int, 4> v{0, 0, 0, 255};
  if (hex.size() == 3 || hex.size() == 4) {
    // One digit stands for a doubled pair: 8 * 17 = 136 = 0x88, and F gives 255.
    for (size_t i = 0; i < hex.size(); ++i) v[i] = HexDigit(hex[i]) * 17;
  } else if (hex.size() == 6 || hex.size() == 8) {
    for (size_t i = 0; i < hex.size() / 2; ++i) v[i] = HexDigit(hex[2 * i]) * 16 + HexDigit(hex[2 * i + 1]);
  } else {
    return false;
  }
  out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
  return true;
}

}  // namespace eng
