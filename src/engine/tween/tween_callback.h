// TweenCallback: a move-only void() callable kept inside the tween's own storage, so that giving a
// tween a callback allocates nothing: std::function keeps any capture that is not trivially copyable
// (a Ref, a shared_ptr) on the heap, and tweens are made by the dozen each frame. A callable larger
// than the buffer is kept on the heap behind a pointer that is.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace eng::detail {

class TweenCallback {
 public:
  static constexpr size_t kInlineBytes = 64;

  TweenCallback() = default;
  TweenCallback(std::nullptr_t) {}
  template <typename F, typename D = std::decay_t<F>,
            typename = std::enable_if_t<!std::is_same_v<D, TweenCallback> && std::is_invocable_v<D&>>>
  TweenCallback(F&& f) {
    // An empty std::function or a null function pointer makes no callback.
    if constexpr (std::is_constructible_v<bool, const D&>) {
      if (!static_cast<bool>(f)) return;
    }
    if constexpr (sizeof(D) <= kInlineBytes && alignof(D) <= alignof(std::max_align_t) &&
                  std::is_nothrow_move_constructible_v<D>) {
      Emplace<D>(std::forward<F>(f));
    } else {
      Emplace<Boxed<D>>(Boxed<D>{std::make_unique<D>(std::forward<F>(f))});
    }
  }

  TweenCallback(TweenCallback&& other) noexcept { TakeFrom(other); }
  TweenCallback& operator=(TweenCallback&& other) noexcept {
    if (this != &other) {
      Reset();
      TakeFrom(other);
    }
    return *this;
  }
  TweenCallback& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }
  TweenCallback(const TweenCallback&) = delete;
  TweenCallback& operator=(const TweenCallback&) = delete;
  ~TweenCallback() { Reset(); }

  explicit operator bool() const { return invoke_ != nullptr; }
  void operator()() { invoke_(buffer_); }

  void Reset() {
    if (!invoke_) return;
    // Cleared first: a capture's destructor may reach this slot again.
    auto destroy = destroy_;
    invoke_ = nullptr;
    destroy_ = nullptr;
    move_ = nullptr;
    destroy(buffer_);
  }

 private:
  template <typename D>
  struct Boxed {
    std::unique_ptr<D> f;
    void operator()() { (*f)(); }
  };

  template <typename D, typename F>
  void Emplace(F&& f) {
    new (buffer_) D(std::forward<F>(f));
    invoke_ = [](void* p) { (*static_cast<D*>(p))(); };
    destroy_ = [](void* p) { static_cast<D*>(p)->~D(); };
    move_ = [](void* from, void* to) {
      new (to) D(std::move(*static_cast<D*>(from)));
      static_cast<D*>(from)->~D();
    };
  }

  void TakeFrom(TweenCallback& other) {
    if (!other.invoke_) return;
    other.move_(other.buffer_, buffer_);
    invoke_ = std::exchange(other.invoke_, nullptr);
    destroy_ = std::exchange(other.destroy_, nullptr);
    move_ = std::exchange(other.move_, nullptr);
  }

  alignas(std::max_align_t) unsigned char buffer_[kInlineBytes];
  void (*invoke_)(void*) = nullptr;
  void (*destroy_)(void*) = nullptr;
  void (*move_)(void*, void*) = nullptr;
};

}  // namespace eng::detail
