// SellPoint: a trigger volume in the level map where the player's vehicle sells its ore. While the
// drum of the player's vehicle stays inside, every sellInterval seconds of game time it sells
// eachSellNum fragments from the top of its stack; the fragments jump to sellStonePoint and turn into
// money as they land. Rivals never sell.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class Node;
}

namespace game {

class SellPoint : public eng::Component {
 public:
  int eachSellNum = 10;
  float sellInterval = 0.2f;
  eng::Ref<eng::Node> sellStonePoint;
  float lastSellTime = 0.0f;

  void OnTriggerStay(eng::Collider& other) override;
};

}  // namespace game
