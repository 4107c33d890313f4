// Routines: C++20 coroutines that wait for frames or time, started on a component.
//
//   Routine Blink() { while (true) { co_await Seconds{0.5f}; Toggle(); } }
//   StartRoutine(Blink());
//
// A routine runs synchronously until its first wait. It ends when it returns, when it is stopped, or
// when its component's node becomes inactive or is destroyed. `co_await OtherRoutine()` runs a child
// routine to its end before the caller continues.
#pragma once

#include <coroutine>
#include <functional>
#include <utility>

namespace eng {

class RoutineScheduler;

namespace detail {

enum class WaitKind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Predicate };

struct RoutineEntry;

struct RoutinePromiseBase {
  RoutineEntry* entry = nullptr;
  std::coroutine_handle<> continuation;
};

}  // namespace detail

class Routine {
 public:
  struct promise_type : detail::RoutinePromiseBase {
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it as a child of the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
// Records what the innermost running routine waits for.
void SetWait(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, float seconds,
             std::function<bool()> predicate);
}  // namespace detail

// Resume on the next frame, after Update.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::SetWait(h, detail::WaitKind::NextFrame, 0.0f, nullptr);
  }
  void await_resume() const noexcept {}
};

// Resume at the end of this frame, after rendering.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::SetWait(h, detail::WaitKind::EndOfFrame, 0.0f, nullptr);
  }
  void await_resume() const noexcept {}
};

// Resume once `seconds` of game time have passed; paused game time pauses the wait.
struct Seconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::SetWait(h, detail::WaitKind::GameSeconds, seconds, nullptr);
  }
  void await_resume() const noexcept {}
};

// Resume once `seconds` of real (unscaled) time have passed.
struct RealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::SetWait(h, detail::WaitKind::RealSeconds, seconds, nullptr);
  }
  void await_resume() const noexcept {}
};

// Resume on the first frame on which the predicate answers true (checked once per frame).
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::SetWait(h, detail::WaitKind::Predicate, 0.0f, predicate);
  }
  void await_resume() const noexcept {}
};

}  // namespace eng
