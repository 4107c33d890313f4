// Base of everything that lives in a world and can be referred to weakly (nodes and components).
#pragma once

#include <memory>

namespace eng {

namespace detail {
// Shared by an object and every Ref to it; cleared when the object is deleted.
struct Life {
  bool alive = true;
};
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique for the whole process run, never reused.
  int InstanceId() const { return instanceId_; }

  const std::shared_ptr<detail::Life>& LifeToken() const;

 private:
  int instanceId_;
  mutable std::shared_ptr<detail::Life> life_;
};

}  // namespace eng
