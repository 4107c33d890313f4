/*
 * Keeps callbacks in arrival order behind a mutex, so that one thread can add work and another run
 * it, one task per call.
 */
#include "game/ads/ad_task_queue.h"

#include <utility>

namespace game {

void AdTaskQueue::Enqueue(Task task) {
  if (!task) return;
  std::lock_guard<std::mutex> guard(lock_);
  tasks_.push_back(std::move(task));
}

bool AdTaskQueue::RunOne() {
  Task task;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (tasks_.empty()) return false;
    task = std::move(tasks_.front());
    tasks_.pop_front();
  }
  task();
  return true;
}

size_t AdTaskQueue::Count() const {
  std::lock_guard<std::mutex> guard(lock_);
  return tasks_.size();
}

void AdTaskQueue::Clear() {
  // Outlives the lock, so the dropped closures are destroyed after its release.
  std::deque<Task> dropped;
  {
    std::lock_guard<std::mutex> guard(lock_);
    dropped.swap(tasks_);
  }
}

}  // namespace game
