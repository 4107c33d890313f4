// The framework's registry of its components, and the shutdown request the launcher acts on.
//   auto* ui = fw::GameEntry::GetComponent<fw::UIComponent>();
// Shutdown(Restart) tears everything down at the end of the frame and loads the start scene again;
// Shutdown(Quit) ends the application; Shutdown(None) only stops the framework.
#pragma once

#include <functional>
#include <vector>

#include "framework/base/framework_component.h"
#include "framework/base/framework_context.h"

namespace fw {

enum class ShutdownType { None = 0, Restart = 1, Quit = 2 };

class GameEntry {
 public:
  template <typename T>
  static T* GetComponent() {
    for (FrameworkComponent* c : Components()) {
      if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
  }
  static const std::vector<FrameworkComponent*>& Components();
  static void Register(FrameworkComponent& component);
  static void Unregister(FrameworkComponent& component);

  static void SetContext(const FrameworkContext& context);
  static const FrameworkContext& Context();

  // Every registered component's OnFrameworkUpdate, by priority.
  static void Update(float elapseSeconds, float realElapseSeconds);

  // Logged and recorded; the launcher carries it out between frames (TakeShutdownRequest).
  static void Shutdown(ShutdownType type);
  static bool ShutdownRequested();
  static ShutdownType TakeShutdownRequest();
  // Calls OnFrameworkShutdown on every component (highest priority last, so the bus goes first).
  static void ShutdownComponents();
};

}  // namespace fw
