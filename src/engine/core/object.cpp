/*
 * Numbers objects from one process-wide counter and creates the shared life token only when first
 * asked for.
 */
#include "engine/core/object.h"

namespace eng {
namespace {
int gNextInstanceId = 1;
}

Object::Object() : instanceId_(gNextInstanceId++) {}

Object::~Object() {
  if (life_) life_->alive = false;
}

const std::shared_ptr<detail::Life>& Object::LifeToken() const {
  if (!life_) life_ = std::make_shared<detail::Life>();
  return life_;
}

}  // namespace eng
