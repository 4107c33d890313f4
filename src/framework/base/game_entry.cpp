/*
 * Holds the component list, the launch context and the pending shutdown request in one static
 * EntryState. Register and Unregister maintain the list, Update walks it from high priority to
 * low, and ShutdownComponents walks it backwards. Shutdown itself stops nothing: it records a
 * request that stays until TakeShutdownRequest clears it.
 */
#include "framework/base/game_entry.h"

#include <algorithm>

#include "engine/core/log.h"

namespace fw {
namespace {

struct EntryState {
  std::vector<FrameworkComponent*> components;
  FrameworkContext context;
  bool shutdownRequested = false;
  ShutdownType shutdownType = ShutdownType::None;
};

EntryState& State() {
  static EntryState state;
  return state;
}

}  // namespace

const std::vector<FrameworkComponent*>& GameEntry::Components() { return State().components; }

// A second registration of the same component is ignored. With priorities 100, 80, -100 in the
// list, a new 80 goes in third, behind the older 80.
void GameEntry::Register(FrameworkComponent& component) {
  auto& list = State().components;
  if (std::find(list.begin(), list.end(), &component) != list.end()) return;
  // Kept sorted by priority (stable for equal ones) so Update walks it as it is.
  auto at = std::upper_bound(
      list.begin(), list.end(), &component,
      [](const FrameworkComponent* a, const FrameworkComponent* b) { return a->Priority() > b->Priority(); });
  list.insert(at, &component);
}

void GameEntry::Unregister(FrameworkComponent& component) { std::erase(State().components, &component); }

void GameEntry::SetContext(const FrameworkContext& context) { State().context = context; }

const FrameworkContext& GameEntry::Context() { return State().context; }

void GameEntry::Update(float elapseSeconds, float realElapseSeconds) {
  // By index: a service may bring up another one while it updates.
  auto& list = State().components;
  for (size_t i = 0; i < list.size(); ++i) list[i]->OnFrameworkUpdate(elapseSeconds, realElapseSeconds);
}

// The type indexes kNames, so that array must follow the enum's values. A later request replaces
// one not yet taken.
void GameEntry::Shutdown(ShutdownType type) {
  static const char* kNames[] = {"None", "Restart", "Quit"};
  eng::Log::Info("Shutdown Game Framework ({})...", kNames[static_cast<int>(type)]);
  State().shutdownRequested = true;
  State().shutdownType = type;
}

bool GameEntry::ShutdownRequested() { return State().shutdownRequested; }

// None comes back both for a None request and for no request, so ask ShutdownRequested first to
// tell them apart.
ShutdownType GameEntry::TakeShutdownRequest() {
  ShutdownType t = State().shutdownType;
  State().shutdownRequested = false;
  State().shutdownType = ShutdownType::None;
  return t;
}

void GameEntry::ShutdownComponents() {
  // A copy, so a component that registers or unregisters during shutdown does not invalidate the
  // iterators.
  auto list = State().components;
  for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)->OnFrameworkShutdown();
}

}  // namespace fw
