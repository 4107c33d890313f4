// The game's UI group helper: each group is a canvas over the whole UI that sorts at its depth × 100,
// so a dialog group draws over the form group. The forms in it then sort by their own "SortOrder".
#pragma once

#include "engine/core/ref.h"
#include "framework/ui_form/ui_group_helper.h"

namespace eng {
class Canvas;
class ComponentRegistry;
}  // namespace eng

namespace game {

class CustomUIGroupHelper : public fw::UIGroupHelper {
 public:
  static constexpr int DepthFactor = 100;
  // Makes "CustomUIGroupHelper" known to scene files (the UI component's "groupHelper").
  static void RegisterComponent(eng::ComponentRegistry& registry);

  eng::Canvas* CachedCanvas() const { return cachedCanvas_.Get(); }

  void SetDepth(int depth) override;
  void Awake() override;
  void Start() override;

 private:
  eng::Ref<eng::Canvas> cachedCanvas_;
};

}  // namespace game
