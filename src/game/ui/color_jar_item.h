// A jar widget: a fill bar that can grow smoothly, a short punch of the jar when the value rises,
// images that swap when the jar is full, and a tint for its coloured parts.
#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"

namespace eng {
class ComponentRegistry;
class Image;
class Node;
}  // namespace eng

namespace game {

class ColorJarItem : public eng::Component {
 public:
  static constexpr float kPunchScale = 1.2f;
  static constexpr float kPunchHalfSeconds = 0.2f;
  // Makes "ColorJarItem" placeable in templates.
  static void RegisterComponent(eng::ComponentRegistry& registry);

  std::vector<eng::Ref<eng::Image>> varColorImgs;
  eng::Ref<eng::Image> fillProgressImg;
  std::vector<eng::Ref<eng::Image>> fullShowImgs;
  std::vector<eng::Ref<eng::Image>> fullHideImgs;
  eng::Ref<eng::Node> jarNode;

  float Progress() const { return mProgress_; }
  // A full 0-to-1 smooth fill takes 1 s; the full-state images change when the fill arrives.
  void SetProgress(float value, bool smoothAnim);
  void RefreshImgs(bool isFull);
  void SetColor(const eng::Color& col);

 private:
  float mProgress_ = 0.0f;
  eng::Tween fill_;
};

}  // namespace game
