// Keeps the game at most one frame ahead of the GL driver. Nothing throttles a headless or a
// vsync-less window, so the game would hand frames to the driver faster than it draws them, and a
// software driver keeps the binned geometry of every frame it has queued: on a busy machine the
// game's memory then grew by tens of megabytes with how far the drawing fell behind.
#pragma once

namespace eng {

class FramePacer {
 public:
  // Fences wait at most this long, so a driver that never signals slows the game and does not stop it.
  static constexpr unsigned long long kMaxWaitNanoseconds = 500'000'000ull;

  FramePacer() = default;
  ~FramePacer() = default;  // the context may be gone by now: Release while it is not
  FramePacer(const FramePacer&) = delete;
  FramePacer& operator=(const FramePacer&) = delete;

  // After a frame was presented: waits until the frame before it is drawn, then marks this one.
  void AfterPresent();
  // Drops the mark; needs the context it was made in to be current.
  void Release();
  bool HasFrameInFlight() const { return inFlight_ != nullptr; }

 private:
  void* inFlight_ = nullptr;  // the GLsync of the frame presented last
};

}  // namespace eng
