/*
 * Plays a colour flash as a looping tween sequence over a set of renderers. The getter and setter
 * share one state object: the setter stores each colour there and writes it to the materials, and
 * the getter hands it back as the tween's current value.
 */
#include "game/entities/emission_blink.h"

#include <memory>

#include "engine/core/color.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween_manager.h"

namespace game {
namespace {

// Each half of a pulse (black to white, white to black) takes this share of the whole flash.
constexpr float kHalfPulseShare = 0.25f;
// Two half pulses of a quarter each, played twice, fill the duration: 0.4 s gives halves of 0.1 s.
// Changing this count needs a matching kHalfPulseShare.
constexpr int kPulses = 2;

}  // namespace

eng::Sequence EmissionBlink::Play(eng::World& world, const std::vector<eng::Renderer*>& renderers,
                                  std::string colorName, float duration, const void* target) {
  struct State {
    eng::Color color = eng::Color::Black();
    std::vector<eng::Ref<eng::Renderer>> renderers;
    std::string colorName;
  };
  // Shared ownership keeps the state alive in the two closures after Play has returned.
  auto state = std::make_shared<State>();
  state->colorName = std::move(colorName);
  state->renderers.reserve(renderers.size());
  for (eng::Renderer* r : renderers) state->renderers.emplace_back(r);

  auto get = [state] { return state->color; };
  auto set = [state](eng::Color c) {
    state->color = c;
    // The renderers are held as references that are resolved at every step, since one may be
    // deleted during the flash.
    for (const eng::Ref<eng::Renderer>& ref : state->renderers) {
      eng::Renderer* renderer = ref.Get();
      if (!renderer) continue;
      for (const std::shared_ptr<eng::Material>& material : renderer->Materials()) {
        material->SetColor(state->colorName, c);
      }
    }
  };
  eng::TweenManager& tweens = eng::TweenManager::Of(world);
  const float half = duration * kHalfPulseShare;
  return tweens.CreateSequence()
      .Append(tweens.To<eng::Color>(get, set, eng::Color::White(), half))
      .Append(tweens.To<eng::Color>(get, set, eng::Color::Black(), half))
      .SetLoops(kPulses)
      .SetTarget(target);
}

}  // namespace game
