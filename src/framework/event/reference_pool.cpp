/*
 * Keeps released objects in one process-wide map, grouped by type and guarded by a mutex, and
 * hands out the most recently released one first.
 */
#include "framework/event/reference_pool.h"

namespace fw {
namespace {

struct Pools {
  std::mutex mutex;
  std::unordered_map<std::type_index, std::vector<std::unique_ptr<IReference>>> unused;
};

Pools& State() {
  static Pools pools;
  return pools;
}

}  // namespace

void ReferencePool::Release(IReference* reference) {
  if (!reference) return;
  // Runs before the lock is taken, so a Clear that releases further references does not deadlock
  // on the mutex.
  reference->Clear();
  Pools& p = State();
  std::lock_guard lock(p.mutex);
  // typeid of the dereferenced object gives its dynamic type, so an event released through a base
  // pointer returns to the list its own Acquire searches.
  p.unused[std::type_index(typeid(*reference))].emplace_back(reference);
}

std::unique_ptr<IReference> ReferencePool::Take(const std::type_info& type) {
  Pools& p = State();
  std::lock_guard lock(p.mutex);
  auto it = p.unused.find(std::type_index(type));
  if (it == p.unused.end() || it->second.empty()) return nullptr;
  std::unique_ptr<IReference> r = std::move(it->second.back());
  it->second.pop_back();
  return r;
}

size_t ReferencePool::UnusedCount(const std::type_info& type) {
  Pools& p = State();
  std::lock_guard lock(p.mutex);
  auto it = p.unused.find(std::type_index(type));
  return it == p.unused.end() ? 0 : it->second.size();
}

void ReferencePool::ClearAll() {
  Pools& p = State();
  std::lock_guard lock(p.mutex);
  p.unused.clear();
}

}  // namespace fw
