// What the debugger window shows: the version, the frame rate with a graph of the last frame times,
// and the log console with its level filter. Called between ImGui::NewFrame and ImGui::Render.
#pragma once

#include "framework/debugger/debugger_console.h"
#include "framework/debugger/frame_time_history.h"

namespace fw {

void DrawDebuggerWindow(DebuggerConsole& console, const FrameTimeHistory& frames);

}  // namespace fw
