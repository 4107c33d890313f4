/*
 * Drives coroutines from the frame loop. Start takes over a routine's frame, links its promise to
 * an entry and runs it to its first wait; SetWait then records in that entry what the innermost
 * routine, the leaf, is waiting for. RunFrame and RunEndOfFrame check the entries and resume the
 * leaf. Awaiting a child moves the leaf down and finishing it moves the leaf back up. Stopping
 * only marks an entry as done, and Sweep frees it when no routine is running.
 */
#include "engine/core/routine.h"

#include <exception>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/time.h"

namespace eng {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  if (p.continuation) {
    if (p.entry) {
      // The continuation is stored type-erased, so the typed handle is rebuilt from its address.
      // The leaf must point at the parent before control returns there, or a later resume would
      // hit the finished child.
      p.entry->leaf = std::coroutine_handle<promise_type>::from_address(p.continuation.address());
      p.entry->wait = detail::WaitKind::None;
    }
    return p.continuation;
  }
  if (p.entry) p.entry->done = true;
  return std::noop_coroutine();
}

// The exception ends here and the routine goes on to its final suspend, so a parent awaiting it
// continues as if the child had returned normally.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("A routine failed: {}", e.what());
  } catch (...) {
    Log::Error("A routine failed with an unknown error");
  }
}

// The child inherits the parent's entry, so its waits are recorded in the same place. Returning
// its handle starts it at once, without a trip through the scheduler.
std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
  auto& child = handle_.promise();
  child.entry = parent.promise().entry;
  child.continuation = parent;
  if (child.entry) child.entry->leaf = handle_;
  return handle_;
}

namespace detail {

void SetWait(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, float seconds,
             std::function<bool()> predicate) {
  RoutineEntry* e = h.promise().entry;
  if (!e) {
    Log::Error("A routine waited without being started on a component; it will never resume");
    return;
  }
  const Time& t = e->scheduler->GetTime();
  e->leaf = h;
  e->wait = kind;
  // A NextFrame wait recorded in frame 7 is ready once the count exceeds 7, so in frame 8.
  e->waitFrame = t.FrameCount();
  e->predicate = std::move(predicate);
  if (kind == WaitKind::GameSeconds) e->until = t.GameTime() + seconds;
  if (kind == WaitKind::RealSeconds) e->until = t.UnscaledTime() + seconds;
}

}  // namespace detail

namespace {
// Float clocks add up frame deltas; a wait of 0.5 s over five frames of 0.1 s must end on the fifth.
constexpr float kTimeEpsilon = 1e-5f;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_) {
    if (e->root) e->root.destroy();
  }
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  auto entry = std::make_unique<detail::RoutineEntry>();
  entry->id = nextId_++;
  entry->owner.Reset(&owner);
  entry->ownerRaw = &owner;
  entry->root = h;
  entry->leaf = h;
  entry->scheduler = this;
  // Must be set before the first resume, because SetWait finds the entry through the promise.
  h.promise().entry = entry.get();
  detail::RoutineEntry& e = *entry;
  entries_.push_back(std::move(entry));
  Resume(e);
  // Read before Sweep, which may free the entry. Ids count from 1, leaving 0 to mean that nothing
  // is running.
  RoutineId id = e.done ? 0 : e.id;
  Sweep();
  return id;
}

void RoutineScheduler::Stop(RoutineId id) {
  for (auto& e : entries_) {
    if (e->id == id) e->done = true;
  }
  Sweep();
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (auto& e : entries_) {
    // Only the address is compared, so this also works when the weak owner reference already reads
    // null.
    if (e->ownerRaw == &owner) e->done = true;
  }
  Sweep();
}

void RoutineScheduler::StopAll() {
  for (auto& e : entries_) e->done = true;
  Sweep();
}

// An inactive node ends the routine for good; activating the node again does not bring it back.
bool RoutineScheduler::OwnerGone(const detail::RoutineEntry& e) const {
  Component* c = e.owner.Get();
  return !c || !c->GetNode().ActiveInHierarchy();
}

void RoutineScheduler::Resume(detail::RoutineEntry& e) {
  // Cleared before resuming, since the routine may record its next wait during the resume.
  e.wait = detail::WaitKind::None;
  e.predicate = nullptr;
  ++depth_;
  e.leaf.resume();
  --depth_;
}

void RoutineScheduler::RunFrame() {
  // Routines started during the pass lie beyond n and have already run to their first wait.
  // Entries are held by pointer, so e stays valid when the vector grows.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    detail::RoutineEntry& e = *entries_[i];
    if (e.done) continue;
    if (OwnerGone(e)) {
      e.done = true;
      continue;
    }
    bool ready = false;
    switch (e.wait) {
      case detail::WaitKind::None:
        ready = true;
        break;
      case detail::WaitKind::NextFrame:
        ready = time_.FrameCount() > e.waitFrame;
        break;
      // Left unready on purpose; RunEndOfFrame resumes these.
      case detail::WaitKind::EndOfFrame:
        break;
      case detail::WaitKind::GameSeconds:
        ready = time_.GameTime() + kTimeEpsilon >= e.until;
        break;
      case detail::WaitKind::RealSeconds:
        ready = time_.UnscaledTime() + kTimeEpsilon >= e.until;
        break;
      case detail::WaitKind::Predicate:
        ready = e.predicate && e.predicate();
        break;
    }
    if (ready) Resume(e);
  }
  Sweep();
}

void RoutineScheduler::RunEndOfFrame() {
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    detail::RoutineEntry& e = *entries_[i];
    if (e.done || e.wait != detail::WaitKind::EndOfFrame) continue;
    if (OwnerGone(e)) {
      e.done = true;
      continue;
    }
    Resume(e);
  }
  Sweep();
}

size_t RoutineScheduler::RunningCount() const {
  size_t n = 0;
  for (const auto& e : entries_) n += e->done ? 0 : 1;
  return n;
}

void RoutineScheduler::Sweep() {
  // A routine that is running right now (it stopped itself or its node) is destroyed once it yields.
  if (depth_ > 0) return;
  std::erase_if(entries_, [](const std::unique_ptr<detail::RoutineEntry>& e) {
    if (!e->done) return false;
    // Destroying the root frame also destroys its locals, including any awaited child Routine held
    // there.
    if (e->root) e->root.destroy();
    return true;
  });
}

}  // namespace eng
