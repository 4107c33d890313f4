// Runs the routines of one world: resumes each when its wait is over, ends those whose component is
// gone or inactive.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace eng {

class Component;
class Time;

using RoutineId = int;

namespace detail {
struct RoutineEntry {
  RoutineId id = 0;
  Ref<Component> owner;
  Component* ownerRaw = nullptr;
  Routine::Handle root;
  std::coroutine_handle<Routine::promise_type> leaf;
  WaitKind wait = WaitKind::None;
  float until = 0.0f;
  long waitFrame = 0;
  std::function<bool()> predicate;
  bool done = false;
  RoutineScheduler* scheduler = nullptr;
};
}  // namespace detail

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs `routine` until its first wait; returns 0 if it finished at once (or was empty).
  RoutineId Start(Component& owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Component& owner);
  void StopAll();

  // The routines phase of a frame (everything but end-of-frame waits).
  void RunFrame();
  // The end-of-frame phase.
  void RunEndOfFrame();

  size_t RunningCount() const;
  const Time& GetTime() const { return time_; }

 private:
  void Resume(detail::RoutineEntry& e);
  void Sweep();
  bool OwnerGone(const detail::RoutineEntry& e) const;

  const Time& time_;
  std::vector<std::unique_ptr<detail::RoutineEntry>> entries_;
  RoutineId nextId_ = 1;
  int depth_ = 0;
};

}  // namespace eng
