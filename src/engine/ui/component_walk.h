// Visits the components of one type on a node without building a vector: the canvas walks every
// UI node each frame, and Node::GetComponents would allocate for each of them.
#pragma once

#include "engine/core/node.h"

namespace eng {

// `visit(T&)` returns true to go on, false to stop.
template <typename T, typename F>
void ForEachComponent(const Node& node, F&& visit) {
  for (size_t i = 0; i < node.ComponentCount(); ++i) {
    if (auto* c = dynamic_cast<T*>(node.ComponentAt(i))) {
      if (!visit(*c)) return;
    }
  }
}

}  // namespace eng
