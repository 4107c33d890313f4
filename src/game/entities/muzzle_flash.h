// MuzzleFlash: flickers a weapon's muzzle sprites. From its start it shows flashHolder and gives every
// renderer of spriteRenderers a random picture of flashSprites, again every flashTime seconds for as
// long as it runs.
#pragma once

#include <memory>
#include <random>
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

  void Start() override;
  void Activate();

 private:
  eng::Routine ActivateLater();

  std::mt19937 random_{std::random_device{}()};
};

}  // namespace game
