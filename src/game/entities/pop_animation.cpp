/*
 * Builds tween sequences that grow and move an entity's node, then hide the entity. Both entry
 * points first kill the tweens left on the node, then set the start state, and leave the sequence
 * to the world's tween manager with HideWhenDone as its completion.
 */
#include "game/entities/pop_animation.h"

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/text_mesh.h"
#include "framework/entity/entity.h"
#include "game/entities/entity_base.h"
#include "game/entities/entity_extension.h"

namespace game {
namespace {

// Once the timeline is over, hide the show it was started for.
std::function<void()> HideWhenDone(fw::Entity& entity) {
  // The id is taken now, because a pooled entity may carry another one when the timeline ends; the
  // checked reference covers an entity that is gone by then.
  return [ref = eng::Ref<fw::Entity>(&entity), id = entity.Id()] {
    if (fw::Entity* e = ref.Get()) EntityExtension::HideEntitySafe(*e->Manager(), id);
  };
}

// A pooled instance may still run the timeline of an earlier show that was hidden early.
eng::TweenManager& FreshTweens(eng::Node& node) {
  eng::TweenManager& tweens = eng::TweenManager::Of(node.GetWorld());
  // Finds the old timeline by its target, which is why both sequences below name the node as
  // theirs.
  tweens.Kill(&node);
  return tweens;
}

}  // namespace

void PopAnimation::PlayText(fw::Entity& entity, const std::string& content, const eng::Vec3& endPos, float duration) {
  eng::Node& node = entity.GetNode();
  eng::TextMesh* text = node.GetComponentInChildren<eng::TextMesh>(true);
  if (!text) {
    eng::Log::Error("Pop text entity '{}' has no text mesh.", entity.EntityAssetName());
    // No timeline will run, so the completion is called at once; otherwise the entity would stay
    // shown.
    HideWhenDone(entity)();
    return;
  }
  eng::TweenManager& tweens = FreshTweens(node);
  text->SetText(content);
  eng::Color color = text->Color();
  // The fade of an earlier show left a pooled text at alpha 0.
  color.a = 1.0f;
  text->SetColor(color);
  node.SetLocalScale(eng::Vec3(0.0f));

  // The fade outlives this call, so it reaches the mesh through a reference checked at each read
  // and write.
  eng::Ref<eng::TextMesh> textRef(text);
  auto alpha = [textRef] { return textRef ? textRef->Color().a : 0.0f; };
  auto setAlpha = [textRef](float a) {
    if (!textRef) return;
    eng::Color c = textRef->Color();
    c.a = a;
    textRef->SetColor(c);
  };
  // Join runs the move beside the scale; the fade follows both. A duration of 1 takes 1.25 seconds
  // in all.
  tweens.CreateSequence()
      .Append(tweens.Scale(&node, eng::Vec3(1.0f), duration))
      .Join(tweens.Move(&node, endPos, duration))
      .Append(tweens.To<float>(alpha, setAlpha, 0.0f, kTextFadeSeconds))
      .SetUnscaled()
      .SetTarget(&node)
      .OnComplete(HideWhenDone(entity));
}

void PopAnimation::PlayEmoji(EntityBase& logic, const eng::Vec3& endPos, float duration) {
  eng::Node& node = logic.GetNode();
  eng::TweenManager& tweens = FreshTweens(node);
  node.SetLocalScale(eng::Vec3(0.0f));
  // The interval delays the hide: a duration of 0.5 takes 0.7 seconds in all.
  tweens.CreateSequence()
      .Append(tweens.Scale(&node, eng::Vec3(1.0f), duration))
      .Join(tweens.Move(&node, endPos, duration))
      .AppendInterval(kEmojiHoldSeconds)
      .SetEase(eng::Ease::OutCubic)
      .SetUnscaled()
      .SetTarget(&node)
      .OnComplete(HideWhenDone(*logic.Entity()));
}

}  // namespace game
