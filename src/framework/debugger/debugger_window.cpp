/*
 * Draws the debugger window anew on each call from the console and the frame history it is given.
 * It keeps no state of its own: the level checkboxes and the Clear button act directly on the
 * console, and the log list below them is then read back with the filter applied.
 */
#include "framework/debugger/debugger_window.h"

#include <imgui.h>

#include <cstdio>

#include "build_settings.h"

namespace fw {
namespace {

// DrawConsole indexes this by the level's number, so the order has to match eng::LogLevel.
constexpr const char* kLevelNames[] = {"Debug", "Info", "Warning", "Error", "Fatal"};

ImVec4 LevelColor(eng::LogLevel level) {
  switch (level) {
    case eng::LogLevel::Debug:
      return {0.6f, 0.6f, 0.6f, 1.0f};
    case eng::LogLevel::Info:
      return {1.0f, 1.0f, 1.0f, 1.0f};
    case eng::LogLevel::Warning:
      return {1.0f, 0.85f, 0.2f, 1.0f};
    case eng::LogLevel::Error:
    case eng::LogLevel::Fatal:
      return {1.0f, 0.35f, 0.3f, 1.0f};
  }
  // Reached only by a value outside the named levels.
  return {1.0f, 1.0f, 1.0f, 1.0f};
}

void DrawFrames(const FrameTimeHistory& frames) {
  ImGui::Text("%.1f FPS  %.2f ms (max %.2f ms)", frames.FramesPerSecond(), frames.AverageMilliseconds(),
              frames.MaxMilliseconds());
  const auto ms = frames.Milliseconds();
  if (!ms.empty()) {
    // The graph runs from 0 to 1.2 times the slowest frame, so a maximum of 20 ms puts the top at
    // 24 ms.
    ImGui::PlotLines("##frames", ms.data(), static_cast<int>(ms.size()), 0, nullptr, 0.0f,
                     frames.MaxMilliseconds() * 1.2f, ImVec2(0, 48));
  }
}

void DrawConsole(DebuggerConsole& console) {
  for (int i = 0; i < 5; ++i) {
    const auto level = static_cast<eng::LogLevel>(i);
    bool shown = console.ShowsLevel(level);
    char label[32];
    std::snprintf(label, sizeof(label), "%s (%d)", kLevelNames[i], console.Count(level));
    if (ImGui::Checkbox(label, &shown)) console.SetShowsLevel(level, shown);
    // Skipped after the last box so that the Clear button starts a new row.
    if (i < 4) ImGui::SameLine();
  }
  if (ImGui::Button("Clear")) console.Clear();
  ImGui::BeginChild("##log", ImVec2(0, 0), true, ImGuiWindowFlags_HorizontalScrollbar);
  for (const auto& line : console.Lines(true)) {
    ImGui::PushStyleColor(ImGuiCol_Text, LevelColor(line.level));
    // Log text may contain percent signs, which ImGui::Text would take for format specifiers.
    ImGui::TextUnformatted(line.text.c_str());
    ImGui::PopStyleColor();
  }
  // Follows new lines while the view is at the bottom.
  if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
  ImGui::EndChild();
}

}  // namespace

void DrawDebuggerWindow(DebuggerConsole& console, const FrameTimeHistory& frames) {
  // Applies only while ImGui has no stored placement for the window, so a user's moving and
  // resizing are kept.
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(360, 420), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.85f);
  if (ImGui::Begin("Debugger")) {
    ImGui::Text("%s %s", build_settings::kProductName, build_settings::kVersion);
    if (ImGui::CollapsingHeader("Frames", ImGuiTreeNodeFlags_DefaultOpen)) DrawFrames(frames);
    if (ImGui::CollapsingHeader("Console", ImGuiTreeNodeFlags_DefaultOpen)) DrawConsole(console);
  }
  // ImGui wants End after each Begin, even when Begin returned false for a collapsed window.
  ImGui::End();
}

}  // namespace fw
