/*
 * Flashes materials by blending one colour property from the flash colour back to a recorded rest
 * colour. Play first resets the previous flash, then gathers the materials and starts one tween
 * for them all; rest_ outlives each flash and supplies the true colours to the next.
 */
#include "game/entities/hit_flash.h"

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween_manager.h"

namespace game {

void HitFlash::Play(eng::World& world, const std::vector<eng::Renderer*>& renderers, const eng::Color& flashColor,
                    float duration) {
  // Also restores materials of the previous flash that are not among these renderers; with its
  // tween killed they would otherwise stay half lit.
  Reset();
  auto lit = std::make_shared<std::vector<Lit>>();
  for (eng::Renderer* renderer : renderers) {
    if (!renderer) continue;
    for (const std::shared_ptr<eng::Material>& material : renderer->Materials()) {
      auto [it, added] = rest_.try_emplace(material.get(), Lit{material, material->GetColor(colorName_)});
      // A freed material's address may come back for another one.
      if (!added && it->second.material.expired()) it->second = Lit{material, material->GetColor(colorName_)};
      lit->push_back(it->second);
    }
  }
  if (lit->empty()) return;
  // At t = 0.25 a rest of 0.2 and a flash of 1.0 give 0.15 + 0.25 = 0.4. The weak pointers let a
  // material be freed during the flash.
  auto apply = [lit, flashColor, name = colorName_](float t) {
    for (const Lit& l : *lit) {
      if (const std::shared_ptr<eng::Material> m = l.material.lock()) {
        m->SetColor(name, l.rest * (1.0f - t) + flashColor * t);
      }
    }
  };
  apply(1.0f);
  auto t = std::make_shared<float>(1.0f);
  tween_ = eng::TweenManager::Of(world)
               .To<float>([t] { return *t; },
                          [t, apply](float v) {
                            *t = v;
                            apply(v);
                          },
                          0.0f, duration)
               .SetEase(eng::Ease::OutCubic)
               .SetTarget(this);
}

void HitFlash::Reset() {
  tween_.Kill();
  for (auto it = rest_.begin(); it != rest_.end();) {
    if (const std::shared_ptr<eng::Material> m = it->second.material.lock()) {
      // The recorded colour wins: a change made elsewhere since the material was first met is
      // overwritten here.
      m->SetColor(colorName_, it->second.rest);
      ++it;
    } else {
      it = rest_.erase(it);
    }
  }
}

}  // namespace game
