#include "app/bots/player_bot.h"
#include "app/player_io.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/app_host.h"
#include "engine/ui/button.h"
#include "framework/data_table/data_table_manager.h"
#include "framework/entity/entity.h"
#include "framework/entity/entity_manager.h"
#include "framework/ui_form/ui_form_logic.h"
#include "game/core/fsm_extension.h"
#include "game/core/gf.h"
#include "game/data/upgrade_table.h"
#include "game/entities/entity_extension.h"
#include "game/procedures/game_procedure.h"
#include "game/vehicles/player_entity.h"
#include "game/vehicles/sell_point.h"
#include "game/world/level_entity.h"
#include "game/world/stone.h"
#include "game/world/stone_frag_entity.h"

namespace app {
namespace {

// Loose ore this close is swept up on its own: the thumb rests until it is.
constexpr float kLooseOreReach = 1.2f;
// Loose ore farther than this is not noticed among the stones.
constexpr float kLooseOreSight = 6.0f;
// The drum is on the pad well enough to sell within this distance of its centre.
constexpr float kOnPad = 1.0f;
// Close to the rival the vehicle turns to face it when it is more than this far off its nose.
constexpr float kFaceWithinDegrees = 30.0f;
// Held against a wall or a boulder this long, a person steers aside for a while.
constexpr float kStuckAfter = 1.5f;
constexpr float kSidestep = 1.0f;
constexpr float kShortestReaction = 0.15f;

template <typename Points>
const eng::Vec3* Nearest(const eng::Vec3& here, const Points& points, float& distance) {
  const eng::Vec3* best = nullptr;
  distance = std::numeric_limits<float>::max();
  for (const eng::Vec3& p : points) {
    const float d = glm::distance(here, p);
    if (d < distance) {
      distance = d;
      best = &p;
    }
  }
  return best;
}

// Fragments a hit of `attacker` knocks off `target` a second, as its table values say.
float DamageRate(const game::PlayerEntity& attacker, const game::PlayerEntity& target) {
  const float perHit = std::ceil(static_cast<float>(target.fragRowCol.x * target.fragRowCol.y) * attacker.AtkRatio());
  return std::max(perHit, 0.0f) / std::max(attacker.AtkFreq(), 0.05f);
}

}  // namespace

float PlayerBot::FightOdds(const game::PlayerEntity& me, const game::PlayerEntity& rival) {
  const float mine = DamageRate(me, rival);
  const float theirs = DamageRate(rival, me);
  if (mine <= 0.0f) return std::numeric_limits<float>::max();
  const float rivalFalls = static_cast<float>(rival.Hp()) / mine;
  const float iFall = theirs > 0.0f ? static_cast<float>(me.Hp()) / theirs : std::numeric_limits<float>::max();
  return iFall > 0.0f ? rivalFalls / iFall : std::numeric_limits<float>::max();
}

eng::Vec2 PlayerBot::AwayFrom(const eng::Vec3& here, const eng::Vec3& rival, const std::vector<eng::Vec3>& ore) {
  // Ore on the far side of the vehicle from the rival, nearest first; else round the rival.
  const eng::Vec3* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (const eng::Vec3& p : ore) {
    const float d = glm::distance(here, p);
    if (glm::distance(rival, p) > glm::distance(rival, here) + 2.0f && d < bestDistance) {
      bestDistance = d;
      best = &p;
    }
  }
  if (best) return StickTowards(here, *best);
  const eng::Vec3 away = here - rival;
  if (glm::length(away) < 1e-3f) return StickTowards(here, here + eng::Vec3(1.0f, 0.0f, 0.0f));
  const eng::Vec3 out = glm::normalize(away);
  return StickTowards(here, here + out + eng::Vec3(-out.z, 0.0f, out.x) * 0.8f);
}

PlayerBot::PlayerBot(eng::AppHost& host, BotSkill skill, unsigned seed)
    : host_(host), skill_(skill), random_(seed), hand_(host) {}

float PlayerBot::NextReaction() {
  std::normal_distribution<float> reaction(skill_.reactionSeconds, skill_.reactionJitter);
  return std::max(kShortestReaction, reaction(random_));
}

eng::Vec2 PlayerBot::StickTowards(const eng::Vec3& from, const eng::Vec3& to) {
  const eng::Vec3 d = Flat(to - from);
  if (glm::length(d) < 1e-3f) return eng::Vec2(0.0f);
  std::normal_distribution<float> error(0.0f, glm::radians(skill_.aimErrorDegrees));
  const float a = std::atan2(d.z, d.x) + error(random_);
  // The stick's x is world x, its y world z.
  return {std::cos(a), std::sin(a)};
}

bool PlayerBot::UpgradeButton(eng::Vec2& screen) const {
  auto* procedure = game::GF::Fsm
                        ? dynamic_cast<game::GameProcedure*>(game::FsmExtension::GetCurrentProcedure(*game::GF::Fsm))
                        : nullptr;
  fw::UIFormLogic* hud = procedure ? procedure->GameUI() : nullptr;
  if (!hud || !game::GF::UICamera) return false;
  for (eng::Button* button : hud->GetNode().GetComponentsInChildren<eng::Button>()) {
    if (button->GetNode().CompareTag("Upgrade") && button->IsInteractable()) {
      return ScreenPointOf(button->GetNode(), screen);
    }
  }
  return false;
}

void PlayerBot::BetweenFrames() {
  clock_ += host_.GetWorld().GetTime().DeltaTime();
  game::LevelEntity* level = game::LevelEntity::Instance();
  game::PlayerEntity* me = level ? level->Player() : nullptr;
  if (!me || me->Destroyed() || !me->Steerable() || level->IsGameOver()) {
    // The thumb leaves the stick; a tap asked for (the result screen's) still goes.
    hand_.Hold(eng::Vec2(0.0f));
    actAt_ = -1.0f;
  } else if (actAt_ < 0.0f) {
    pending_ = Look(*level, *me);
    actAt_ = clock_ + NextReaction();
  } else if (clock_ >= actAt_) {
    hand_.Hold(pending_.stick);
    eng::Vec2 button;
    if (pending_.upgrade && UpgradeButton(button)) {
      hand_.Tap(button);
      ++upgrades_;
    }
    pending_ = Look(*level, *me);
    actAt_ = clock_ + NextReaction();
  }
  hand_.BetweenFrames();
}

bool PlayerBot::Tap(const eng::Vec2& screen) {
  if (hand_.Tapping()) return false;
  hand_.Tap(screen);
  return true;
}

bool PlayerBot::TapGround() {
  eng::Vec2 spot;
  return hand_.FreeSpot(spot) && Tap(spot);
}

PlayerBot::Decision PlayerBot::Look(game::LevelEntity& level, game::PlayerEntity& me) {
  Decision decision;
  const eng::Vec3 here = Flat(me.GetNode().Position());
  const int load = me.Hp();
  if (selling_ && load < lastLoad_) sold_ = true;
  lastLoad_ = load;

  // An upgrade it can pay for and still keep some ore: one tap, then it waits to see the new level.
  if (const auto* upgrades = game::GF::DataTable ? game::GF::DataTable->GetDataTable<game::UpgradeTable>() : nullptr) {
    const game::UpgradeTable* next = upgrades->GetDataRow(me.PlayerLV() + 1);
    eng::Vec2 button;
    decision.upgrade =
        next && !hand_.Tapping() && me.StoneWorth() >= next->CostNum() + skill_.keepOre && UpgradeButton(button);
  }

  // The rivals as the screen shows them: where each is, its cargo (the stack on its back) and level.
  game::PlayerEntity* nearest = nullptr;
  float nearestDistance = std::numeric_limits<float>::max();
  game::PlayerEntity* easiest = nullptr;  // the rival that falls soonest against its own time to win
  float easiestOdds = std::numeric_limits<float>::max();
  int strongestCargo = 0;
  for (int id : level.PlayersIdList()) {
    game::PlayerEntity* other = VehicleOf(id);
    if (!other || other == &me || other->Destroyed()) continue;
    const float d = glm::distance(here, Flat(other->GetNode().Position()));
    if (d < nearestDistance) {
      nearestDistance = d;
      nearest = other;
    }
    strongestCargo = std::max(strongestCargo, other->Hp());
    const float odds = FightOdds(me, *other);
    if (odds < easiestOdds) {
      easiestOdds = odds;
      easiest = other;
    }
  }

  std::vector<eng::Vec3> ore;
  for (game::Stone* stone : level.GetNode().GetComponentsInChildren<game::Stone>()) {
    if (!stone->Spawned()) ore.push_back(Flat(stone->GetNode().Position()));
  }
  std::vector<eng::Vec3> loose;
  if (game::GF::Entity) {
    for (fw::Entity* entity : game::GF::Entity->GetAllLoadedEntities()) {
      auto* frag = game::EntityExtension::LogicAs<game::StoneFragEntity>(entity);
      if (!frag || frag->IsCollected() || !frag->rbody) continue;
      const eng::Vec3 p = Flat(frag->GetNode().Position());
      // Ore still held in a broken stone is ground loose; loose pieces nearby are picked up.
      if (frag->rbody->IsKinematic()) {
        ore.push_back(p);
      } else if (glm::distance(here, p) < kLooseOreSight) {
        loose.push_back(p);
      }
    }
  }

  // The stack is the vehicle's health: with rivals about, a careful player sells only what lies
  // above the strongest one's cargo.
  int floor = skill_.soldDownTo;
  if (skill_.healthReserve >= 0 && nearest) floor = std::max(floor, strongestCargo + skill_.healthReserve);
  const int sellFrom = floor + std::max(1, skill_.sellLoad - skill_.soldDownTo);
  if (load >= sellFrom) selling_ = true;
  if (load <= floor) selling_ = false;
  const std::vector<game::SellPoint*> pads = level.GetNode().GetComponentsInChildren<game::SellPoint>();
  if (pads.empty()) selling_ = false;

  game::PlayerEntity* rival = nearest;
  float rivalDistance = nearestDistance;
  bool fight = false;
  bool avoid = false;
  const bool nothingLeft = ore.empty() && loose.empty();
  const bool allIn = skill_.allInAfter > 0.0f && clock_ > skill_.allInAfter;
  if (skill_.fightRule == BotSkill::FightRule::AfterFirstSale) {
    const bool rivalAwake = rival && rival->AIActive();
    fight = rival && ((sold_ && load >= skill_.fightLoad && !selling_) ||
                      (rivalAwake && rivalDistance < skill_.defendDistance) || nothingLeft || allIn);
  } else if (rival) {
    const bool favourable = easiestOdds <= skill_.fightMargin;
    const bool threatened = nearest->AIActive() && nearestDistance < skill_.defendDistance;
    if (favourable && !selling_) {
      rival = easiest;
      rivalDistance = glm::distance(here, Flat(easiest->GetNode().Position()));
      fight = true;
    } else if (nothingLeft || allIn || (threatened && FightOdds(me, *nearest) <= 1.0f)) {
      fight = true;
    } else {
      avoid = skill_.avoidDistance > 0.0f && nearest->AIActive() && nearestDistance < skill_.avoidDistance;
    }
  }

  eng::Vec2 stick(0.0f);
  float distance = 0.0f;
  if (fight) {
    goal_ = Goal::Fight;
    const eng::Vec3 at = Flat(rival->GetNode().Position());
    const eng::Vec3 nose = Flat(me.GetNode().Forward());
    const eng::Vec3 to = at - here;
    const float off =
        glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(nose), glm::normalize(to)), -1.0f, 1.0f)));
    // Closer in, face it and let the gun work: no ramming.
    if (rivalDistance > skill_.fightDistance ||
        (off > kFaceWithinDegrees && rivalDistance > skill_.fightDistance * 0.6f)) {
      stick = StickTowards(here, at);
    }
  } else if (avoid) {
    goal_ = Goal::Avoid;
    stick = AwayFrom(here, Flat(rival->GetNode().Position()), ore);
  } else if (selling_) {
    goal_ = Goal::Sell;
    const eng::Node& pad = pads.front()->GetNode();
    const eng::Vec3 centre = Flat(pad.Position());
    if (glm::distance(here, centre) > kOnPad) stick = StickTowards(here, centre);
  } else if (const eng::Vec3* piece = Nearest(here, loose, distance); piece && distance > kLooseOreReach) {
    goal_ = Goal::Ore;
    stick = StickTowards(here, *piece);
  } else if (piece) {
    goal_ = Goal::Ore;
  } else if (const eng::Vec3* stone = Nearest(here, ore, distance)) {
    goal_ = Goal::Ore;
    stick = StickTowards(here, *stone);
  } else {
    goal_ = Goal::None;
  }

  // Held against something: a person turns aside for a while, then tries again.
  const float looked = actAt_ < 0.0f ? 0.0f : skill_.reactionSeconds;
  const bool pushing = glm::length(stick) > 0.0f;
  stuckFor_ = pushing && glm::distance(here, lastPosition_) < 0.05f ? stuckFor_ + looked : 0.0f;
  lastPosition_ = here;
  if (stuckFor_ > kStuckAfter) {
    sidestepLeft_ = kSidestep;
    stuckFor_ = 0.0f;
  }
  if (sidestepLeft_ > 0.0f && pushing) {
    sidestepLeft_ -= looked;
    stick = glm::normalize(eng::Vec2(-stick.y, stick.x) - stick * 0.3f);
  }
  decision.stick = stick;
  return decision;
}

}  // namespace app
