/*
 * Sets the layers whenever the component is enabled, but tiling and tint once, from the node's
 * scale at start.
 */
#include "game/world/ground_tilling_updater.h"

#include "engine/core/layers.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace game {

void GroundTillingUpdater::OnEnable() {
  eng::Node& node = GetNode();
  if (const int ground = eng::Layers::NameToLayer("Ground"); ground >= 0) node.SetLayer(ground);
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    eng::Node* child = node.Child(i);
    // Looks at direct children and stops at the first match.
    if (child->Name() != "ShadowTexBG") continue;
    if (const int shadow = eng::Layers::NameToLayer("ShadowTexBG"); shadow >= 0) child->SetLayer(shadow);
    break;
  }
}

void GroundTillingUpdater::Start() {
  auto* renderer = GetComponent<eng::Renderer>();
  if (!renderer || renderer->MaterialCount() < 2) return;
  const eng::Vec3& s = GetNode().LocalScale();
  eng::Material* tiled = renderer->GetMaterial(1);
  // At scale 0.4, a piece scaled 10 by 20 repeats the texture 4 by 8 times.
  tiled->SetTextureScale("_MainTex", eng::Vec2(s.x * scale, s.z * scale));
  tiled->SetColor(mixColor);
  renderer->GetMaterial(0)->SetColor(mixColor);
}

}  // namespace game
