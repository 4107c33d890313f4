// The flash of a hit vehicle's body: the emission of every material of the given renderers jumps to
// the flash colour and eases back to the material's own emission. Each material's own emission is
// read the first time a flash meets it and kept, so a flash that starts while another is still
// fading returns to the true colour, not to a value caught halfway.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"

namespace eng {
class Material;
class Renderer;
class World;
}  // namespace eng

namespace game {

class HitFlash {
 public:
  explicit HitFlash(std::string colorName = "_EmissionColor") : colorName_(std::move(colorName)) {}

  // Over `duration` seconds of game time.
  void Play(eng::World& world, const std::vector<eng::Renderer*>& renderers, const eng::Color& flashColor,
            float duration);
  // Puts every material met so far back to its own emission, ending a flash under way.
  void Reset();
  bool IsPlaying() const { return tween_.IsActive(); }

 private:
  struct Lit {
    std::weak_ptr<eng::Material> material;
    eng::Color rest;
  };

  std::string colorName_;
  std::unordered_map<const eng::Material*, Lit> rest_;
  eng::Tween tween_;
};

}  // namespace game
