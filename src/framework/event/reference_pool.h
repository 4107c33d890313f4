// Pools of reusable objects by type: Acquire hands out a cleared instance, Release clears it and
// keeps it for the next Acquire.
#pragma once

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace fw {

class IReference {
 public:
  virtual ~IReference() = default;
  virtual void Clear() = 0;
};

class ReferencePool {
 public:
  template <typename T>
  static T* Acquire() {
    std::unique_ptr<IReference> r = Take(typeid(T));
    if (!r) return new T();
    return static_cast<T*>(r.release());
  }
  // Takes ownership back; `reference` must come from Acquire (or new).
  static void Release(IReference* reference);
  static size_t UnusedCount(const std::type_info& type);
  static void ClearAll();

 private:
  static std::unique_ptr<IReference> Take(const std::type_info& type);
};

}  // namespace fw
