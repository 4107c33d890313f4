// MuzzleFlash: flickers a weapon's muzzle sprites. Whenever it is enabled it shows flashHolder and gives
// every renderer of spriteRenderers a random picture of flashSprites, again every flashTime seconds of
// game time for as long as it stays enabled (a pooled weapon shown again flickers again).
//
// In a prefab the pictures are the textures of sprite nodes kept in the asset, so they are read the way
// every sprite's texture is:
//   {"type": "MuzzleFlash", "flashHolder": "Muzzle", "flashSprites": ["Muzzle/Pics/A", "Muzzle/Pics/B"],
//    "spriteRenderers": ["Muzzle/Flash"], "flashTime": 0.05}
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"

namespace eng {
class SpriteRenderer;
class Texture;
}  // namespace eng

namespace game {

class MuzzleFlash : public eng::Component {
 public:
  eng::Node* flashHolder = nullptr;
  std::vector<std::shared_ptr<eng::Texture>> flashSprites;
  std::vector<eng::SpriteRenderer*> spriteRenderers;
  float flashTime = 0.05f;

  void OnEnable() override;
  // Shows a random picture now and starts the flicker again from this moment.
  void Activate();

 private:
  void ShowRandomPicture();
  eng::Routine Flicker();

  eng::RoutineId flicker_ = 0;
};

}  // namespace game
