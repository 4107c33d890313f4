// Base of every event on the bus. Each class has one id for all its instances (EventIdOf<T>()),
// and instances come from the reference pool and go back to it after delivery.
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/event/reference_pool.h"

namespace fw {

class GameEventArgs : public IReference {
 public:
  virtual int Id() const = 0;
};

namespace detail {
// FNV-1a of the class's compiler signature: stable for the run, distinct per class.
constexpr int HashName(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (char c : s) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}
template <typename T>
constexpr std::string_view Signature() {
  return __PRETTY_FUNCTION__;
}
}  // namespace detail

template <typename T>
int EventIdOf() {
  static const int id = detail::HashName(detail::Signature<T>());
  return id;
}

}  // namespace fw
