/*
 * Turns the level's state into arrow positions each time Refresh runs. For each target, Point
 * projects the world position into the viewport, and for one out of view EdgePoint gives the edge
 * position and angle, ExtentOf the room the turned arrow takes, and Settle the final place. The
 * members clear_ and placed_ carry the obstacles from one Point call to the next, so Refresh
 * rebuilds them before the first call. Positions are screen fractions; angles and distances
 * between arrows are worked out in pixels, because a fraction of the width and one of the height
 * differ in length.
 */
#include "game/ui/offscreen_markers.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <string>

#include "engine/assets/component_registry.h"
#include "engine/assets/field_reader.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/hud_screen.h"
#include "game/ui/ui_text.h"
#include "game/vehicles/player_entity.h"
#include "game/vehicles/sell_point.h"
#include "game/world/level_entity.h"

namespace game {

void OffscreenMarkers::RegisterComponent(eng::ComponentRegistry& registry) {
  registry.Register<OffscreenMarkers>("OffscreenMarkers", [](OffscreenMarkers& c, eng::FieldReader& f) {
    // The list is emptied first, so reading the fields again replaces the slots instead of adding
    // to them.
    f.NodeRefList("rivalArrows", [&c](std::vector<eng::Node*> nodes) {
      c.rivalArrows.clear();
      for (eng::Node* n : nodes) c.rivalArrows.emplace_back(n);
    });
    f.NodeRef("sellArrow", [&c](eng::Node* n) { c.sellArrow.Reset(n); });
    f.ComponentRef<eng::Text>("rivalsLeftText", [&c](eng::Text* t) { c.rivalsLeftText.Reset(t); });
    f.NodeRefList("keepClear", [&c](std::vector<eng::Node*> nodes) {
      c.keepClear.clear();
      for (eng::Node* n : nodes) c.keepClear.emplace_back(n);
    });
    c.sideMargin = f.Float("sideMargin", c.sideMargin);
    c.topMargin = f.Float("topMargin", c.topMargin);
    c.bottomMargin = f.Float("bottomMargin", c.bottomMargin);
  });
}

bool OffscreenMarkers::CarriageFull(const PlayerEntity& vehicle) {
  return vehicle.GetLayerInfo(vehicle.Hp()).x >= kFullCarriageLayers;
}

// A translation without the "{0}" hole is shown as it stands, without the number.
std::string OffscreenMarkers::RivalsLeftLine(int count) {
  std::string line = UIText("Rivals left: {0}");
  if (const size_t at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, std::to_string(count));
  return line;
}

// Stretches or shrinks the ray from the centre until it meets the rectangle left inside the
// margins. On a 1000 by 500 screen, viewport (1.5, 0.5) gives d = (1000, 0), halfX = 0.43 * 1000 =
// 430 and t = 0.43, so the arrow lands at (0.93, 0.5) with angle 0.
eng::Vec2 OffscreenMarkers::EdgePoint(const eng::Vec2& viewport, const eng::Vec2& screen, float& angle) const {
  // In pixels from the screen's centre, so that the angle is the one the player sees.
  const eng::Vec2 d = (viewport - eng::Vec2(0.5f)) * screen;
  angle = std::atan2(d.y, d.x);
  const float halfX = (0.5f - sideMargin) * screen.x;
  // Positive y is the upper half, so with the default margins an arrow may stand 0.3 of the height
  // above the centre but 0.43 below it.
  const float halfY = (0.5f - (d.y > 0.0f ? topMargin : bottomMargin)) * screen.y;
  const float big = std::numeric_limits<float>::max();
  // The smaller factor belongs to the edge the ray meets first. An axis without movement gets the
  // largest float, which avoids a division by zero and leaves the choice to the other axis.
  const float t = std::min(d.x != 0.0f ? halfX / std::abs(d.x) : big, d.y != 0.0f ? halfY / std::abs(d.y) : big);
  // Both axes are zero: the point is at the exact centre and has no direction to an edge.
  if (t == big) return eng::Vec2(0.5f);
  return eng::Vec2(0.5f) + d * t / screen;
}

void OffscreenMarkers::GatherKeepClear() {
  clear_.clear();
  for (const eng::Ref<eng::Node>& ref : keepClear) {
    eng::Node* node = ref.Get();
    ScreenBox box;
    // Inactive HUD nodes are left out, so arrows may use the space of a hidden button.
    if (node && node->ActiveInHierarchy() && ScreenBoxOf(*eng::RectTransform::Of(*node), box)) clear_.push_back(box);
  }
}

// Joins the slot's own rect with the four corners of the turned tip, then divides by the size of
// this component's rect, which therefore stands for the whole screen.
ScreenBox OffscreenMarkers::ExtentOf(eng::Node& slot, float angle) const {
  const eng::Vec2 frame = eng::RectTransform::Of(GetNode())->Size();
  const eng::Vec2 half = eng::RectTransform::Of(slot)->Size() * 0.5f;
  ScreenBox units{-half, half};
  if (eng::Node* tip = slot.Find("Tip")) {
    // The tip's rect turns about its pivot, which sits at the slot's centre.
    const eng::UiRect r = eng::RectTransform::Of(*tip)->Rect();
    // Must be the same turn that Point gives the tip, or the box would not match what is drawn.
    // For angle 0 the turn is minus 90 degrees, and a corner at (0, 40) moves to (40, 0).
    const float turn = angle - glm::half_pi<float>();
    const float c = std::cos(turn), s = std::sin(turn);
    for (const eng::Vec2& p : {r.Min(), r.Max(), eng::Vec2(r.x, r.y + r.height), eng::Vec2(r.x + r.width, r.y)}) {
      const eng::Vec2 turned(c * p.x - s * p.y, s * p.x + c * p.y);
      units.min = glm::min(units.min, turned);
      units.max = glm::max(units.max, turned);
    }
  }
  if (frame.x <= 0.0f || frame.y <= 0.0f) return {};
  return {units.min / frame, units.max / frame};
}

// Each pass finds one obstacle, moves the arrow past it and tests again, since the new place may
// hit something else. HUD rects are tested before other arrows.
eng::Vec2 OffscreenMarkers::Settle(eng::Vec2 at, const ScreenBox& extent, const eng::Vec2& screen) {
  // Along the edge the arrow stands on: up and down on the sides, across at the top and bottom. The
  // HUD's rects sit in the corners, so the arrow always moves towards the edge's middle.
  const bool side = std::abs(std::abs(at.x - 0.5f) - (0.5f - sideMargin)) < 1e-4f;
  const float toMiddle = (side ? at.y : at.x) < 0.5f ? 1.0f : -1.0f;
  // In pixels, and taken from the width on both axes: on a 1000 by 500 screen it is 100 pixels,
  // which is 0.1 across but 0.2 up or down.
  const float step = kArrowSpacing * screen.x;
  // Bounds the search, so the loop ends even when the obstacles leave no free place; the arrow
  // then keeps the last position tried.
  const size_t tries = 2 * (placed_.size() + clear_.size()) + 1;
  for (size_t i = 0; i < tries; ++i) {
    const ScreenBox self{at + extent.min, at + extent.max};
    const auto hud =
        std::find_if(clear_.begin(), clear_.end(), [&self](const ScreenBox& b) { return b.Overlaps(self); });
    if (hud != clear_.end()) {
      // Just past the rect's end, with a little air.
      if (side) {
        // With a rect ending at 0.3 and an extent reaching 0.05 below the centre, the centre goes
        // to 0.3 + 0.05 + 0.01 = 0.36.
        at.y = toMiddle > 0.0f ? hud->max.y - extent.min.y + kHudGap : hud->min.y - extent.max.y - kHudGap;
      } else {
        at.x = toMiddle > 0.0f ? hud->max.x - extent.min.x + kHudGap : hud->min.x - extent.max.x - kHudGap;
      }
      continue;
    }
    const bool crowded = std::any_of(placed_.begin(), placed_.end(), [&](const eng::Vec2& other) {
      return glm::distance(at * screen, other * screen) < step;
    });
    if (!crowded) break;
    if (side) {
      at.y += toMiddle * step / screen.y;
    } else {
      at.x += toMiddle * step / screen.x;
    }
  }
  // Recorded for the arrows placed later in this frame, which have to keep their distance from it.
  placed_.push_back(at);
  return at;
}

void OffscreenMarkers::Point(eng::Node& slot, const eng::Vec3& position) {
  eng::Vec2 viewport;
  bool behind = false;
  const eng::World& world = GetWorld();
  // A slot hidden here never reaches Settle, so it takes no room from the visible arrows.
  if (!ViewportPointOf(world, position, viewport, behind) || InView(viewport, behind)) {
    slot.SetActive(false);
    return;
  }
  const eng::Vec2 screen(static_cast<float>(world.GetScreen().Width()), static_cast<float>(world.GetScreen().Height()));
  float angle = 0.0f;
  // EdgePoint has to run before ExtentOf, which needs the angle it writes.
  const eng::Vec2 edge = EdgePoint(viewport, screen, angle);
  const eng::Vec2 at = Settle(edge, ExtentOf(slot, angle), screen);
  slot.SetActive(true);
  PlaceAtViewport(*eng::RectTransform::Of(slot), at);
  // The tip's glyph points up: turn it from up to the angle.
  if (eng::Node* tip = slot.Find("Tip")) {
    tip->SetLocalRotation(glm::angleAxis(angle - glm::half_pi<float>(), eng::Vec3(0.0f, 0.0f, 1.0f)));
  }
}

void OffscreenMarkers::Refresh() {
  const LevelEntity* level = LevelEntity::Instance();
  const PlayerEntity* me = level ? level->Player() : nullptr;
  // Without a level, a living player or a running game, the rivals list stays empty and the arrows
  // and the count are hidden.
  const bool playing = me && !me->Destroyed() && !level->IsGameOver();
  const std::vector<PlayerEntity*> rivals = playing ? RivalsInPlay() : std::vector<PlayerEntity*>{};
  placed_.clear();
  GatherKeepClear();
  // Slot i serves rival i. Rivals beyond the last slot get no arrow but still count in the text.
  for (size_t i = 0; i < rivalArrows.size(); ++i) {
    eng::Node* slot = rivalArrows[i].Get();
    if (!slot) continue;
    if (i < rivals.size()) {
      Point(*slot, rivals[i]->GetNode().Position());
    } else {
      slot->SetActive(false);
    }
  }
  // Placed after the rivals, so the sell arrow is the one that gives way when they crowd the same
  // edge.
  if (eng::Node* sell = sellArrow.Get()) {
    const SellPoint* nearest = nullptr;
    if (playing && CarriageFull(*me)) {
      float best = std::numeric_limits<float>::max();
      // The nearest point is chosen by world distance, whether or not it is in view. If it is in
      // view, Point hides the arrow rather than turning to a farther one.
      for (const SellPoint* p : level->GetNode().GetComponentsInChildren<SellPoint>()) {
        const float d = glm::distance(p->GetNode().Position(), me->GetNode().Position());
        if (d < best) {
          best = d;
          nearest = p;
        }
      }
    }
    if (nearest) {
      Point(*sell, nearest->GetNode().Position());
    } else {
      sell->SetActive(false);
    }
  }
  if (eng::Text* text = rivalsLeftText.Get()) {
    // A count is never negative, so the -1 set by ResetText differs from it and forces a write.
    const int count = static_cast<int>(rivals.size());
    text->GetNode().SetActive(playing);
    // Written only when the count changes: the text mesh is rebuilt on every write.
    if (playing && count != shownCount_) {
      shownCount_ = count;
      text->SetText(RivalsLeftLine(count));
    }
  }
}

}  // namespace game
