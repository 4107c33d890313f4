// The on-screen debugger window as a framework service: version, frame times and the log console.
// It collects log lines and frame times from the moment it awakes, and when the window is active it
// draws over everything else at the end of the world's render phase. On a host it receives the
// window's raw events, so it can be clicked and scrolled; in a resized window it stays within the
// game's rect, between the same bars.
#pragma once

#include <cstddef>

#include "framework/base/framework_component.h"
#include "framework/debugger/debugger_console.h"
#include "framework/debugger/frame_time_history.h"
#include "framework/debugger/imgui_gles3_renderer.h"

struct ImGuiContext;

namespace eng {
struct PixelRect;
}

namespace fw {

class DebuggerComponent final : public FrameworkComponent {
 public:
  static constexpr std::size_t kDefaultConsoleLines = 200;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnFrameworkUpdate(float elapseSeconds, float realElapseSeconds) override;

  bool ActiveWindow() const { return activeWindow_; }
  void SetActiveWindow(bool active) { activeWindow_ = active; }
  // Scales the window's text and widgets; not above 0 is taken as 1.
  float WindowScale() const { return windowScale_; }
  void SetWindowScale(float scale) { windowScale_ = scale > 0.0f ? scale : 1.0f; }

  DebuggerConsole& Console() { return console_; }
  const FrameTimeHistory& FrameTimes() const { return frames_; }
  // Frames in which the window reached the screen (an active window with a GL context).
  long DrawnFrameCount() const { return drawnFrames_; }

 private:
  void Render();
  void FitToGame(const eng::PixelRect& game);

  bool activeWindow_ = false;
  float windowScale_ = 1.0f;
  DebuggerConsole console_{kDefaultConsoleLines};
  FrameTimeHistory frames_;
  ImGuiGles3Renderer renderer_;
  ImGuiContext* context_ = nullptr;
  bool platformBackend_ = false;
  int renderHook_ = 0;
  int eventHook_ = 0;
  long drawnFrames_ = 0;
};

}  // namespace fw
