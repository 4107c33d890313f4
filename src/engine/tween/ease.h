// Easing curves: map a tween's linear progress (0..1) to the progress of its value.
#pragma once

namespace eng {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  // A flash with a single pulse: a smooth rise that is fastest in the middle, so a fade neither
  // pops at its start nor snaps at its end.
  InOutFlash,
};

// What a tween eases with until SetEase says otherwise. Sequences default to Linear, so their
// children keep their own curves.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// `t` is clamped to 0..1; every curve maps 0 to 0 and 1 to 1.
float EaseValue(Ease ease, float t);

}  // namespace eng
