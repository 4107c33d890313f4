/*
 * Keeps one running sum on screen as a single shown entity. Add either raises the sum of the text
 * that is still alive or makes a fresh State and shows a new entity for it. The State is shared
 * with the show callback, so sums added during loading are there when the entity appears. Both
 * ways end in Play, which writes the figure and rebuilds the tween sequence; the sequence's end
 * hides the entity, and the next Add starts over from its own amount.
 */
#include "game/entities/running_pop_text.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/text_mesh.h"
#include "framework/entity/entity.h"
#include "framework/entity/entity_manager.h"
#include "game/entities/entity_extension.h"
#include "game/entities/sample_entity.h"

namespace game {
namespace {

constexpr float kSwellSeconds = 0.15f;

}  // namespace

bool RunningPopText::Alive(const fw::EntityManager& eCom) const {
  // A loading entity counts as alive, so an Add of 5 and then 3 before it appears gives one text
  // reading 8, not two texts.
  return state_ && (eCom.HasEntity(state_->entityId) || eCom.IsLoadingEntity(state_->entityId));
}

int RunningPopText::Total(const fw::EntityManager& eCom) const { return Alive(eCom) ? state_->total : 0; }

int RunningPopText::EntityId() const { return state_ ? state_->entityId : 0; }

void RunningPopText::Add(fw::EntityManager& eCom, const eng::Vec3& position, int amount) {
  if (Alive(eCom)) {
    state_->total += amount;
    state_->anchor = position;
    // Without an entity to play on, the new total and anchor simply wait in the State for the show
    // callback.
    if (fw::Entity* entity = eCom.GetEntity(state_->entityId)) Play(*entity, *state_, look_);
    return;
  }
  state_ = std::make_shared<State>();
  state_->total = amount;
  state_->anchor = position;
  auto parms = NewEntityParms();
  parms->Set(EntityParmKey::position, position);
  parms->Set(EntityParmKey::rotation, eng::Vec3(0.0f));
  parms->Set(EntityParmKey::localScale, eng::Vec3(0.0f));
  // The look is copied and the State held weakly because the callback may run after this object is
  // gone or has moved on to another State.
  parms->Set(EntityParmKey::OnShowEntity, [weak = std::weak_ptr<State>(state_), look = look_](fw::Entity& entity) {
    const std::shared_ptr<State> state = weak.lock();
    // A newer text took over while this one loaded.
    if (!state || state->entityId != entity.Id()) {
      EntityExtension::HideEntitySafe(*entity.Manager(), entity.Id());
      return;
    }
    Play(entity, *state, look);
  });
  state_->entityId =
      EntityExtension::ShowEntity<SampleEntity>(eCom, look_.pfbName, Const::EntityGroup::Effect, std::move(parms));
}

void RunningPopText::Play(fw::Entity& entity, State& state, const Look& look) {
  eng::Node& node = entity.GetNode();
  eng::TextMesh* text = node.GetComponentInChildren<eng::TextMesh>(true);
  if (!text) {
    eng::Log::Error("Pop text entity '{}' has no text mesh.", entity.EntityAssetName());
    EntityExtension::HideEntitySafe(*entity.Manager(), entity.Id());
    return;
  }
  eng::TweenManager& tweens = eng::TweenManager::Of(node.GetWorld());
  // The newest figure starts the timeline again, from the anchor and at full opacity.
  tweens.Kill(&node);
  text->SetText(fmt::format(fmt::runtime(look.format), state.total));
  eng::Color color = text->Color();
  color.a = 1.0f;
  text->SetColor(color);
  node.SetPosition(state.anchor);
  // The first run grows from 0 and later ones shrink from punchScale; both ease to 1.
  node.SetLocalScale(eng::Vec3(state.grown ? look.punchScale : 0.0f));
  state.grown = true;

  eng::Ref<eng::TextMesh> textRef(text);
  auto alpha = [textRef] { return textRef ? textRef->Color().a : 0.0f; };
  auto setAlpha = [textRef](float a) {
    if (!textRef) return;
    eng::Color c = textRef->Color();
    c.a = a;
    textRef->SetColor(c);
  };
  // The id is taken now, so that an entity object reused for a later show is not hidden by this
  // timeline.
  auto hide = [ref = eng::Ref<fw::Entity>(&entity), id = entity.Id()] {
    if (fw::Entity* e = ref.Get()) EntityExtension::HideEntitySafe(*e->Manager(), id);
  };
  // With the default look this takes 0.15 + 0.7 + 0.45 = 1.3 seconds, as the fade runs alongside
  // the rise.
  tweens.CreateSequence()
      .Append(tweens.Scale(&node, eng::Vec3(1.0f), kSwellSeconds).SetEase(eng::Ease::OutCubic))
      .AppendInterval(look.holdSeconds)
      .Append(tweens.Move(&node, state.anchor + eng::kUp * look.riseHeight, look.fadeSeconds))
      .Join(tweens.To<float>(alpha, setAlpha, 0.0f, look.fadeSeconds))
      .SetUnscaled()
      .SetTarget(&node)
      .OnComplete(hide);
}

}  // namespace game
