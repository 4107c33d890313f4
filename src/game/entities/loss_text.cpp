/*
 * Pops a loss number above a stack and keeps it under the HUD's top bar. Show only works out the
 * start and end points; fitting them to the screen waits for the show callback, because it needs
 * the text's measured size and the camera. BelowCeiling does that fitting for each of the two
 * points.
 */
#include "game/entities/loss_text.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_mesh.h"
#include "framework/entity/entity.h"
#include "game/entities/entity_extension.h"
#include "game/entities/pop_animation.h"
#include "game/entities/sample_entity.h"
#include "game/entities/screen_box.h"

namespace game {
namespace {

// The lowest screen fraction of the HUD's top bar; above the screen (no limit) without a HUD.
float TopBarFloor(const eng::World& world) {
  eng::Node* bar = world.FindWithTag(LossText::kTopBarTag);
  ScreenBox box;
  if (!bar || !ScreenBoxOf(*eng::RectTransform::Of(*bar), box)) return 2.0f;
  return box.min.y;
}

}  // namespace

eng::Vec3 LossText::BelowCeiling(const eng::Camera& camera, const eng::Vec3& p, float halfHeight, float ceiling) {
  eng::Vec3 at = camera.WorldToViewportPoint(p);
  if (at.z <= 0.0f) return p;
  // Half the text's height as a screen fraction, found by projecting a second point shifted along
  // the camera's up axis; it shrinks with distance.
  const float reach = camera.WorldToViewportPoint(p + camera.GetNode().Up() * halfHeight).y - at.y;
  if (at.y + reach <= ceiling) return p;
  // With at.y 0.85, reach 0.10 and ceiling 0.90 the top would be at 0.95, so the point drops to
  // 0.80. Its z is untouched, which keeps the depth when it is projected back.
  at.y = ceiling - reach;
  return camera.ViewportToWorldPoint(at);
}

int LossText::Show(fw::EntityManager& entities, const eng::Vec3& stackTop, int lost) {
  // A stack top at height 2 gives a start at 2.9 and an end at 4.3.
  const eng::Vec3 start = stackTop + eng::kUp * kLift;
  const eng::Vec3 end = start + eng::kUp * kRise;
  auto parms = NewEntityParms();
  parms->Set(EntityParmKey::position, start);
  parms->Set(EntityParmKey::rotation, eng::Vec3(0.0f));
  parms->Set(EntityParmKey::localScale, eng::Vec3(1.0f));
  parms->Set(EntityParmKey::OnShowEntity, [start, end, content = fmt::format("-{0}", lost)](fw::Entity& entity) {
    eng::Node& node = entity.GetNode();
    eng::TextMesh* text = node.GetComponentInChildren<eng::TextMesh>(true);
    const eng::Camera* camera = eng::Camera::Main(node.GetWorld());
    // Without a text or a camera nothing can be measured, so the pop plays to the unadjusted end
    // point.
    if (!text || !camera) {
      PopAnimation::PlayText(entity, content, end, kSeconds);
      return;
    }
    // Measured at its full size: the pop grows to scale 1 as it rises.
    text->SetText(content);
    const float half = text->WorldSize().y * 0.5f;
    const float ceiling = TopBarFloor(node.GetWorld());
    // Replaces the position set by the key, and must come before PlayText, which moves the node on
    // from where it stands.
    node.SetPosition(BelowCeiling(*camera, start, half, ceiling));
    PopAnimation::PlayText(entity, content, BelowCeiling(*camera, end, half, ceiling), kSeconds);
  });
  return EntityExtension::ShowEntity<SampleEntity>(entities, kPfb, Const::EntityGroup::Effect, std::move(parms));
}

}  // namespace game
