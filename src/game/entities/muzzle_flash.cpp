#include "game/entities/muzzle_flash.h"

#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"

namespace game {

void MuzzleFlash::OnEnable() { Activate(); }

void MuzzleFlash::Activate() {
  ShowRandomPicture();
  if (flicker_ != 0) StopRoutine(flicker_);
  flicker_ = 0;
  // Without a positive interval the flash would change every frame; it then keeps its first picture.
  if (flashTime > 0.0f && IsActiveAndEnabled()) flicker_ = StartRoutine(Flicker());
}

void MuzzleFlash::ShowRandomPicture() {
  if (flashHolder) flashHolder->SetActive(true);
  if (flashSprites.empty()) return;
  const std::shared_ptr<eng::Texture>& picture = flashSprites[GetWorld().GetRandom().Index(flashSprites.size())];
  for (eng::SpriteRenderer* renderer : spriteRenderers) {
    if (renderer) renderer->SetTexture(picture);
  }
}

eng::Routine MuzzleFlash::Flicker() {
  while (true) {
    co_await eng::Seconds{flashTime};
    ShowRandomPicture();
  }
}

}  // namespace game
