// The part of a UI group that lives in the scene: a component on the group's node, told the group's
// depth. This base only keeps the depth; a game puts its own (canvas sorting by depth) in its place
// through UIManager::SetUIGroupHelperFactory or the UI component's "groupHelper" type name.
#pragma once

#include "engine/core/component.h"

namespace fw {

class UIGroupHelper : public eng::Component {
 public:
  int Depth() const { return depth_; }
  virtual void SetDepth(int depth) { depth_ = depth; }

 private:
  int depth_ = 0;
};

}  // namespace fw
