#include "framework/components/debugger_component.h"

#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "engine/core/world.h"
#include "engine/platform/app_host.h"
#include "engine/render/render_system.h"
#include "framework/base/game_entry.h"
#include "framework/debugger/debugger_fonts.h"
#include "framework/debugger/debugger_window.h"

namespace fw {

void DebuggerComponent::Awake() {
  FrameworkComponent::Awake();
  console_.Open();
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  // Nothing of the window's layout is written next to the game.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  LoadDebuggerFonts(*io.Fonts);
  ImGui::StyleColorsDark();
  eng::AppHost* host = GameEntry::Context().host;
  if (host && host->Window()) platformBackend_ = ImGui_ImplSDL2_InitForOpenGL(host->Window(), nullptr);
  ImGui::SetCurrentContext(previous);
}

void DebuggerComponent::Start() {
  eng::World& world = GetWorld();
  // The renderer's hook first, so the window is drawn over the frame rather than under it.
  eng::RenderSystem::Of(world);
  renderHook_ = world.AddHook(eng::Phase::Render, [this] { Render(); });
  if (eng::AppHost* host = GameEntry::Context().host; host && platformBackend_) {
    eventHook_ = host->AddEventHook([this](const SDL_Event& event) {
      if (!activeWindow_) return;
      ImGui::SetCurrentContext(context_);
      ImGui_ImplSDL2_ProcessEvent(&event);
    });
  }
}

void DebuggerComponent::OnDestroy() {
  if (renderHook_) GetWorld().RemoveHook(renderHook_);
  if (eng::AppHost* host = GameEntry::Context().host; host && eventHook_) host->RemoveEventHook(eventHook_);
  renderHook_ = eventHook_ = 0;
  console_.Close();
  if (context_) {
    ImGui::SetCurrentContext(context_);
    renderer_.Release();
    if (platformBackend_) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
    context_ = nullptr;
  }
  FrameworkComponent::OnDestroy();
}

void DebuggerComponent::OnFrameworkUpdate(float, float realElapseSeconds) { frames_.Add(realElapseSeconds); }

void DebuggerComponent::FitToGame(const eng::PixelRect& game) {
  // SDL's backend sees the whole window; the window shows only the game between its bars, and the
  // frame is drawn at the drawable's lower-left before it is moved there. So the debugger takes the
  // game's rect as its display, in window points from the top-left, and the mouse as seen from it.
  ImGuiIO& io = ImGui::GetIO();
  const ImVec2 scale = io.DisplayFramebufferScale;
  if (scale.x <= 0.0f || scale.y <= 0.0f || game.width <= 0 || game.height <= 0) return;
  const float drawableHeight = io.DisplaySize.y * scale.y;
  const ImVec2 origin(static_cast<float>(game.x) / scale.x,
                      (drawableHeight - static_cast<float>(game.y + game.height)) / scale.y);
  io.DisplaySize = ImVec2(static_cast<float>(game.width) / scale.x, static_cast<float>(game.height) / scale.y);
  if (ImGui::IsMousePosValid(&io.MousePos)) io.MousePos = ImVec2(io.MousePos.x - origin.x, io.MousePos.y - origin.y);
}

void DebuggerComponent::Render() {
  if (!activeWindow_ || !context_) return;
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  if (platformBackend_) {
    ImGui_ImplSDL2_NewFrame();
    if (eng::AppHost* host = GameEntry::Context().host) FitToGame(host->GameRect());
  } else {
    const eng::Screen& screen = GetWorld().GetScreen();
    io.DisplaySize = ImVec2(static_cast<float>(screen.Width()), static_cast<float>(screen.Height()));
  }
  // A virtual clock may stand still; ImGui needs time to pass.
  const float delta = GetTime().UnscaledDeltaTime();
  io.DeltaTime = delta > 0.0f ? delta : 1.0f / 60.0f;
  io.FontGlobalScale = windowScale_;
  ImGui::NewFrame();
  DrawDebuggerWindow(console_, frames_);
  ImGui::Render();
  if (renderer_.Render(ImGui::GetDrawData(), eng::RenderSystem::Of(GetWorld()).Batches())) ++drawnFrames_;
}

}  // namespace fw
