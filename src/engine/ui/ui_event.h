// A list of listeners for one UI event (a click, a value change). Listeners are called in the order
// they were added; one may add or remove listeners while the event runs without upsetting the run.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <typename... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns a token for RemoveListener.
  int AddListener(Listener listener) {
    int token = nextToken_++;
    listeners_.push_back({token, std::move(listener)});
    return token;
  }
  void RemoveListener(int token) {
    std::erase_if(listeners_, [token](const Entry& e) { return e.token == token; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    // A copy: a listener that removes itself (or all) must not cut the run short or dangle.
    std::vector<Entry> run = listeners_;
    for (const Entry& e : run) {
      if (e.listener) e.listener(args...);
    }
  }

 private:
  struct Entry {
    int token;
    Listener listener;
  };
  std::vector<Entry> listeners_;
  int nextToken_ = 1;
};

}  // namespace eng
