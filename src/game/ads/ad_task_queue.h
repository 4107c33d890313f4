// Work handed from an ads network's handlers (which may run on a thread of the network's own) to the
// main thread. Enqueue and dequeue are serialized under one lock; tasks run outside it, so a task may
// enqueue another without deadlocking.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace game {

class AdTaskQueue {
 public:
  using Task = std::function<void()>;

  void Enqueue(Task task);
  // Takes the oldest task and runs it; false when there was none.
  bool RunOne();
  size_t Count() const;
  // Drops the queued tasks without running them.
  void Clear();

 private:
  mutable std::mutex lock_;
  std::deque<Task> tasks_;
};

}  // namespace game
