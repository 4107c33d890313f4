/*
 * Chooses which hint is on show and decides when it ends. Tick runs the whole cycle: it notes
 * whether the stick has moved, ends the current hint if its action is done or it no longer
 * matters, picks the next by priority, then places it. The rules for each hint sit in Wanted and
 * ActionDone, so a new FirstHint needs a case in both, a line in TextKey and a place in Tick's
 * list. hasDriven_ holds back all hints but Drive.
 */
#include "game/ui/hud_hints.h"

#include <cmath>

#include "engine/assets/component_registry.h"
#include "engine/assets/field_reader.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/gf.h"
#include "game/progress/user_data_component.h"
#include "game/ui/game_ui_form.h"
#include "game/ui/hud_screen.h"
#include "game/ui/offscreen_markers.h"
#include "game/ui/ui_text.h"
#include "game/vehicles/player_entity.h"

namespace game {
namespace {

// A stick pushed this far counts as driving.
constexpr float kDriveInput = 0.1f;
constexpr float kDrivePreferredY = 0.3f;
constexpr float kBannerPreferredY = 0.74f;

bool AnyRivalInView(const eng::World& world) {
  for (const PlayerEntity* rival : RivalsInPlay()) {
    eng::Vec2 viewport;
    bool behind = false;
    if (ViewportPointOf(world, rival->GetNode().Position(), viewport, behind) && InView(viewport, behind)) return true;
  }
  return false;
}

}  // namespace

void HudHints::RegisterComponent(eng::ComponentRegistry& registry) {
  registry.Register<HudHints>("HudHints", [](HudHints& c, eng::FieldReader& f) {
    f.NodeRef("driveHint", [&c](eng::Node* n) { c.driveHint.Reset(n); });
    f.NodeRef("finger", [&c](eng::Node* n) { c.finger.Reset(n); });
    f.NodeRef("banner", [&c](eng::Node* n) { c.banner.Reset(n); });
    f.ComponentRef<eng::Text>("bannerText", [&c](eng::Text* t) { c.bannerText.Reset(t); });
    c.fingerTravel = f.Float("fingerTravel", c.fingerTravel);
  });
}

const char* HudHints::TextKey(FirstHint hint) {
  switch (hint) {
    case FirstHint::Drive:
      return "Drag to drive";
    case FirstHint::Sell:
      return "Carriage full: sell ore at $";
    case FirstHint::Upgrade:
      return "Ore is your armour: upgrade when you can afford it";
    case FirstHint::Rival:
      return "A rival! Its shots knock ore off your stack";
  }
  return "";
}

// With a clearance of 0.16, a vehicle at 0.5 leaves the drive hint at 0.3, while one at 0.4 is
// only 0.1 away and sends it to 0.7. The two heights must lie at least 0.32 apart, or a vehicle
// between them could be too near to both.
float HudHints::ClearOf(float vehicleY, float preferred, float other) {
  return std::abs(vehicleY - preferred) < kVehicleClearance ? other : preferred;
}

void HudHints::Reset() {
  current_.reset();
  hasDriven_ = false;
  shownFor_ = 0.0f;
  if (driveHint) driveHint->SetActive(false);
  if (banner) banner->SetActive(false);
}

bool HudHints::Wanted(FirstHint hint, const PlayerEntity& player) const {
  if (GF::Setting && FirstHints::IsDone(*GF::Setting, hint)) return false;
  switch (hint) {
    case FirstHint::Drive:
      return !hasDriven_ && GF::UserData && GF::UserData->GAME_LEVEL() == 1;
    case FirstHint::Sell:
      return hasDriven_ && OffscreenMarkers::CarriageFull(player);
    case FirstHint::Upgrade:
      return hasDriven_ && GameUIForm::UpgradeAffordable(player);
    case FirstHint::Rival:
      return hasDriven_ && AnyRivalInView(GetWorld());
  }
  return false;
}

bool HudHints::ActionDone(FirstHint hint, const PlayerEntity& player) const {
  switch (hint) {
    case FirstHint::Drive:
      return hasDriven_;
    case FirstHint::Sell:
      // Any rise above the balance noted by Show counts as a sale: shown at 100, done at 101.
      return GF::UserData && GF::UserData->MONEY() > moneyAtShow_;
    case FirstHint::Upgrade:
      return player.PlayerLV() > levelAtShow_;
    case FirstHint::Rival:
      return shownFor_ >= kRivalHintSeconds;
  }
  return false;
}

// Takes the money and level baselines that ActionDone compares with, so each showing has to pass
// through here.
void HudHints::Show(FirstHint hint, const PlayerEntity& player) {
  current_ = hint;
  shownFor_ = 0.0f;
  fingerTime_ = 0.0f;
  moneyAtShow_ = GF::UserData ? GF::UserData->MONEY() : 0;
  levelAtShow_ = player.PlayerLV();
  const bool drive = hint == FirstHint::Drive;
  if (driveHint) driveHint->SetActive(drive);
  if (banner) banner->SetActive(!drive);
  if (!drive && bannerText) bannerText->SetText(UIText(TextKey(hint)));
}

void HudHints::Hide(bool store) {
  if (store && current_ && GF::Setting) FirstHints::SetDone(*GF::Setting, *current_);
  current_.reset();
  if (driveHint) driveHint->SetActive(false);
  if (banner) banner->SetActive(false);
}

void HudHints::Place(const PlayerEntity& player) {
  eng::Vec2 vehicle(0.5f);
  bool behind = false;
  // Without a main camera the hint stays where it last was.
  if (!ViewportPointOf(GetWorld(), player.GetNode().Position(), vehicle, behind)) return;
  const bool drive = current_ == FirstHint::Drive;
  eng::Node* node = drive ? driveHint.Get() : banner.Get();
  if (!node) return;
  const float y = drive ? ClearOf(vehicle.y, kDrivePreferredY, 1.0f - kDrivePreferredY)
                        : ClearOf(vehicle.y, kBannerPreferredY, 1.0f - kBannerPreferredY);
  PlaceAtViewport(*eng::RectTransform::Of(*node), eng::Vec2(0.5f, y));
}

void HudHints::AnimateFinger(float realElapseSeconds) {
  eng::Node* f = finger.Get();
  if (!f) return;
  // Press, drag to one side and back over the map, lift: the stick's gesture.
  fingerTime_ = std::fmod(fingerTime_ + realElapseSeconds, kFingerCycleSeconds);
  // With the default travel the finger is at -170 at the start, at +170 after 0.8 s (phase 0.5)
  // and back at 1.6 s. It is drawn at full size in the first and last tenth of the cycle, as
  // lifted, and at 0.85 in between, as pressed.
  const float phase = fingerTime_ / kFingerCycleSeconds;
  const float x = -std::cos(phase * 2.0f * glm::pi<float>()) * fingerTravel;
  const float press = phase < 0.1f || phase > 0.9f ? 1.0f : 0.85f;
  eng::RectTransform* rect = eng::RectTransform::Of(*f);
  rect->SetAnchoredPosition(eng::Vec2(x, rect->AnchoredPosition().y));
  f->SetLocalScale(eng::Vec3(press, press, 1.0f));
}

void HudHints::Tick(float elapseSeconds, float realElapseSeconds) {
  const PlayerEntity* player = GameUIForm::Player();
  // A hint cut short here goes unstored and may return; hasDriven_ is kept, so the player need not
  // drive again to get the later hints.
  if (!player || player->Destroyed() || !player->Steerable()) {
    if (current_) Hide(false);
    return;
  }
  if (glm::length(player->MoveDir()) > kDriveInput) hasDriven_ = true;
  if (current_) {
    shownFor_ += elapseSeconds;
    // Done is tested before wanted because the action can end the wanting: once the player has
    // driven, Drive is no longer wanted, and the other branch would hide it without storing it.
    if (ActionDone(*current_, *player)) {
      Hide(true);
    } else if (!Wanted(*current_, *player)) {
      Hide(false);
    }
  }
  // A hint that has just ended makes room for another in the same frame. The list's order is the
  // priority, but a hint already on show is not displaced by an earlier one.
  if (!current_) {
    for (FirstHint hint : {FirstHint::Drive, FirstHint::Sell, FirstHint::Upgrade, FirstHint::Rival}) {
      if (Wanted(hint, *player)) {
        Show(hint, *player);
        break;
      }
    }
  }
  if (!current_) return;
  Place(*player);
  if (current_ == FirstHint::Drive) AnimateFinger(realElapseSeconds);
}

}  // namespace game
