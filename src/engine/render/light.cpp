/*
 * Adds the light to its world's RenderSystem while it is enabled, and keeps shadow settings within
 * their ranges.
 */
#include "engine/render/light.h"

#include <algorithm>

#include "engine/render/render_system.h"

namespace eng {

Vec3 Light::Direction() const { return glm::normalize(GetNode().Forward()); }

void Light::SetShadowStrength(float s) { shadowStrength_ = std::clamp(s, 0.0f, 1.0f); }

void Light::SetShadowResolution(int pixels) { shadowResolution_ = std::clamp(pixels, 256, 4096); }

void Light::OnEnable() { RenderSystem::Of(GetWorld()).AddLight(this); }

void Light::OnDisable() {
  // Find can return null, so a light disabled without a render system has nothing to undo.
  if (RenderSystem* system = RenderSystem::Find(GetWorld())) system->RemoveLight(this);
}

}  // namespace eng
