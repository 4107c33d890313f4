/*
 * Passes the world's frame times on to the framework and keeps the game speed in the world's time
 * scale, so paused simply means that the scale is 0.
 */
#include "framework/base/base_component.h"

#include "engine/core/world.h"
#include "engine/platform/app_host.h"
#include "framework/base/game_entry.h"

namespace fw {

void BaseComponent::Update() {
  const eng::Time& time = GetTime();
  GameEntry::Update(time.DeltaTime(), time.UnscaledDeltaTime());
}

float BaseComponent::GameSpeed() const { return GetTime().TimeScale(); }

void BaseComponent::SetGameSpeed(float speed) { GetWorld().GetTime().SetTimeScale(speed < 0.0f ? 0.0f : speed); }

void BaseComponent::PauseGame() {
  // A second pause would store 0 as the speed to return to, and resuming would leave the game
  // stopped.
  if (IsGamePaused()) return;
  speedBeforePause_ = GameSpeed();
  SetGameSpeed(0.0f);
}

void BaseComponent::ResumeGame() {
  if (!IsGamePaused()) return;
  SetGameSpeed(speedBeforePause_);
}

bool BaseComponent::EditorResourceMode() const {
  return GameEntry::Context().resourceMode == ResourceMode::DevResources;
}

int BaseComponent::FrameRate() const {
  const eng::AppHost* host = GameEntry::Context().host;
  return host ? host->Options().targetFrameRate : 0;
}

}  // namespace fw
