// The shop's paint on the vehicles: the chosen paint on the player's, each skin's own livery on a
// rival's (a pooled vehicle that was the player's in an earlier level gets its livery back). The
// livery parts of a skin are its body parts in the colour of its bed wall ("Body/BedWallL"); each
// keeps its factory colour in its material under "_LiveryColor", so it can be restored.
//
// It lives on the GF node and paints every vehicle as its show completes, in the level and in the
// menu's level view; the shop repaints the shown player's vehicle when the paint changes.
#pragma once

#include "engine/core/component.h"
#include "framework/event/event_subscription.h"

namespace game {

class GF;
class PlayerEntity;

class ShopVehiclePaint : public eng::Component {
 public:
  static constexpr const char* kLiveryColor = "_LiveryColor";

  // Adds the painter to GF's node once and subscribes it to the bus of the running framework.
  static void Install(GF& gf);
  static void Apply(PlayerEntity& vehicle);
  // The vehicle of the level shown last, if the player has one.
  static void RepaintPlayer();

 private:
  fw::EventSubscription shown_;
};

}  // namespace game
