// A framework service placed on a node of the start scene (its manager inside). Framework components
// register with GameEntry when they awake and leave it when destroyed; GameEntry updates them once a
// frame in priority order (higher first), so the order of services never depends on the scene file.
#pragma once

#include "engine/core/component.h"

namespace fw {

class FrameworkComponent : public eng::Component {
 public:
  // Overrides must call these.
  void Awake() override;
  void OnDestroy() override;

  // Higher runs earlier in the frame's framework update. Resource reads complete first, the event
  // bus delivers last (so that events fired during this frame reach their handlers this frame, after
  // the firing call has returned).
  virtual int Priority() const { return 0; }
  virtual void OnFrameworkUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
  // The framework is shutting down (quit or restart): drop pending work, release what it holds.
  virtual void OnFrameworkShutdown() {}
};

// The priorities of the built-in services.
namespace priority {
inline constexpr int kResource = 100;
inline constexpr int kWebRequest = 90;
inline constexpr int kDataTable = 80;
inline constexpr int kConfig = 80;
inline constexpr int kLocalization = 80;
inline constexpr int kScene = 70;
inline constexpr int kEntity = 60;
inline constexpr int kUI = 50;
inline constexpr int kSound = 40;
inline constexpr int kProcedure = 10;  // the procedure state machine
inline constexpr int kSetting = 0;
inline constexpr int kEvent = -100;
}  // namespace priority

}  // namespace fw
