// The HUD's edge arrows and rivals count: an arrow at the screen's edge points the way to each rival
// out of view, and, while the carriage is full, one to the nearest sell point out of view; a line says
// how many rivals are left. Each arrow slot is a node whose child "Tip" turns to point; slots beyond
// the rivals in play hide. Arrows slide along their edge off the HUD's buttons and badges.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/entities/screen_box.h"

namespace eng {
class ComponentRegistry;
class Node;
class Text;
}  // namespace eng

namespace game {

class PlayerEntity;

class OffscreenMarkers : public eng::Component {
 public:
  // Makes "OffscreenMarkers" placeable in templates.
  static void RegisterComponent(eng::ComponentRegistry& registry);

  std::vector<eng::Ref<eng::Node>> rivalArrows;
  eng::Ref<eng::Node> sellArrow;
  eng::Ref<eng::Text> rivalsLeftText;
  // HUD rects no arrow may cover (buttons, badges, the count).
  std::vector<eng::Ref<eng::Node>> keepClear;
  // Screen fractions kept free at the sides, the top (the top bar) and the bottom.
  float sideMargin = 0.07f;
  float topMargin = 0.2f;
  float bottomMargin = 0.07f;

  // The carriage counts as full from this many full layers of ore on: time to sell.
  static constexpr int kFullCarriageLayers = 2;
  // Least distance between two arrows' centres, as a share of the screen's width.
  static constexpr float kArrowSpacing = 0.1f;
  // Space left between an arrow and a HUD rect it slid past, as a share of the screen.
  static constexpr float kHudGap = 0.01f;
  static bool CarriageFull(const PlayerEntity& vehicle);

  // Places the arrows and writes the count for this frame.
  void Refresh();
  // The count's line is written again at the next refresh (a new level, another language).
  void ResetText() { shownCount_ = -1; }
  // Where on the screen's edge an arrow to a point at `viewport` sits, and its angle (radians, 0 to
  // the right, counter-clockwise) on a screen of `screen` pixels.
  eng::Vec2 EdgePoint(const eng::Vec2& viewport, const eng::Vec2& screen, float& angle) const;
  // The rivals count as the line shows it, in the current language.
  static std::string RivalsLeftLine(int count);

 private:
  // Moves an arrow whose box is `extent` around its centre along its edge, towards the edge's middle,
  // off the HUD's rects and off the arrows placed before it in this frame.
  eng::Vec2 Settle(eng::Vec2 at, const ScreenBox& extent, const eng::Vec2& screen);
  // The slot's box around its centre in screen fractions: the badge and the tip turned to `angle`.
  ScreenBox ExtentOf(eng::Node& slot, float angle) const;
  // The HUD's rects to keep clear in this frame.
  void GatherKeepClear();
  // Shows the slot at the edge when the point is out of view; hides it otherwise.
  void Point(eng::Node& slot, const eng::Vec3& position);

  int shownCount_ = -1;
  std::vector<eng::Vec2> placed_;
  std::vector<ScreenBox> clear_;
};

}  // namespace game
