/*
 * Checks how pointer events that arrive in bursts are spread over frames, so that a quick press
 * and release can't cancel out unseen. The tests feed events to an Input, move on with BeginFrame
 * and compare the down, up, held and position values of each frame. At most one button change
 * shows per frame; later events wait in order, and motion behind a waiting change waits with it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/input.h"

namespace {

using eng::Input;
using eng::Vec2;

// What a frame showed of the pointer.
struct Seen {
  bool down;
  bool up;
  bool held;
  Vec2 at;
  // Lets EXPECT_EQ compare whole frames; the stream operator below makes GoogleTest print them
  // readably when they differ.
  friend bool operator==(const Seen&, const Seen&) = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "{down " << s.down << ", up " << s.up << ", held " << s.held << ", at (" << s.at.x << ", " << s.at.y
            << ")}";
}

// Each case feeds one batch of events before its first frame, then runs frames with nothing new.
TEST(Input, ThePointerShowsOneChangeAFrameInTheOrderItCame) {
  const Vec2 a{10, 10}, b{50, 80}, c{90, 20};
  struct Case {
    const char* name;
    // Null when the case starts from a fresh Input.
    std::function<void(Input&)> before;  // an earlier frame, already played
    std::function<void(Input&)> batch;
    // The first entry is the state right after the batch, and each later one follows another
    // BeginFrame.
    std::vector<Seen> frames;
  };
  const std::vector<Case> cases = {
      {"a press and its release in one batch: held for a frame, then let go",
       nullptr,
       [&](Input& in) {
         in.PointerPressed(a);
         in.PointerReleased(a);
       },
       {{true, false, true, a}, {false, true, false, a}, {false, false, false, a}}},
      {"a release and the next press in one batch: let go, then pressed anew where it went down",
       [&](Input& in) { in.PointerPressed(a); },
       [&](Input& in) {
         in.PointerReleased(a);
         in.PointerPressed(b);
       },
       {{false, true, false, a}, {true, false, true, b}, {false, false, true, b}}},
      {"a press and a drag in one batch: the press is seen where it went down",
       nullptr,
       [&](Input& in) {
         in.PointerMoved(a);
         in.PointerPressed(b);
         in.PointerMoved(c);
       },
       {{true, false, true, b}, {false, false, true, c}}},
      {"motion before the release moves the pointer in the release's frame",
       [&](Input& in) { in.PointerPressed(a); },
       [&](Input& in) {
         in.PointerMoved(b);
         in.PointerReleased(c);
         // This motion comes after the release, so it must wait: the release's frame still shows
         // c, and a appears one frame later.
         in.PointerMoved(a);
       },
       {{false, true, false, c}, {false, false, false, a}}},
      {"a press while held (its release lost): let go where it was, then pressed",
       [&](Input& in) {
         in.PointerPressed(a);
         in.PointerMoved(b);
       },
       [&](Input& in) { in.PointerPressed(c); },
       {{false, true, false, b}, {true, false, true, c}, {false, false, true, c}}},
      {"a release with nothing held only moves the pointer",
       nullptr,
       [&](Input& in) {
         // Nothing is held, so this is no button change and uses up no frame; the press at c shows
         // at once.
         in.PointerReleased(b);
         in.PointerPressed(c);
       },
       {{true, false, true, c}, {false, false, true, c}}},
      {"two taps in one batch are two taps",
       nullptr,
       [&](Input& in) {
         in.PointerPressed(a);
         in.PointerReleased(a);
         in.PointerPressed(b);
         in.PointerReleased(b);
       },
       {{true, false, true, a}, {false, true, false, a}, {true, false, true, b}, {false, true, false, b}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Input in;
    if (k.before) {
      in.BeginFrame();
      k.before(in);
      // Ends the earlier press's frame, so its down flag can't leak into the batch while the held
      // state carries over.
      in.BeginFrame();  // its frames are over
    }
    in.BeginFrame();
    k.batch(in);
    for (size_t f = 0; f < k.frames.size(); ++f) {
      // The batch was fed after a BeginFrame, so frame 0 is read without another one; calling it
      // here would skip the first change.
      if (f > 0) in.BeginFrame();
      EXPECT_EQ((Seen{in.PointerDown(), in.PointerUp(), in.PointerHeld(), in.PointerPosition()}), k.frames[f])
          << "frame " << f;
    }
  }
}

// Events that arrive while earlier ones wait join the end of the line.
TEST(Input, WhatArrivesWhileChangesWaitQueuesBehindThem) {
  Input in;
  in.BeginFrame();
  in.PointerPressed({1, 1});
  in.PointerReleased({1, 1});
  in.BeginFrame();  // the release plays
  // This frame already shows the release, so the press waits for the next one, even though the
  // queue was empty when it came.
  in.PointerPressed({2, 2});
  EXPECT_TRUE(in.PointerUp());
  EXPECT_FALSE(in.PointerDown());
  in.BeginFrame();
  EXPECT_TRUE(in.PointerDown());
  EXPECT_EQ(in.PointerPosition(), Vec2(2, 2));
}

}  // namespace
