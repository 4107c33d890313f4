/*
 * Each enable puts the whole subtree on "Stone"; a negative lookup leaves the layers unchanged.
 */
#include "game/world/stones_creator.h"

#include "engine/core/layers.h"

namespace game {

void StonesCreator::OnEnable() {
  if (const int layer = eng::Layers::NameToLayer("Stone"); layer >= 0) GetNode().SetLayerRecursively(layer);
}

}  // namespace game
