// The event bus as a framework service. It updates last in the frame, so everything fired during the
// frame's framework update reaches its handlers in the same frame.
#pragma once

#include <utility>

#include "framework/base/framework_component.h"
#include "framework/event/event_manager.h"

namespace fw {

class EventComponent final : public FrameworkComponent {
 public:
  int Priority() const override { return priority::kEvent; }
  void OnFrameworkUpdate(float elapseSeconds, float realElapseSeconds) override;
  void OnFrameworkShutdown() override;

  EventManager& Manager() { return manager_; }

  template <typename T, typename F>
  [[nodiscard]] EventSubscription Subscribe(F&& handler) {
    return manager_.Subscribe<T>(std::forward<F>(handler));
  }
  void Fire(const void* sender, GameEventArgs* e) { manager_.Fire(sender, e); }
  void FireNow(const void* sender, GameEventArgs* e) { manager_.FireNow(sender, e); }

 private:
  EventManager manager_;
};

}  // namespace fw
