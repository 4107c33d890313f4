/*
 * Keeps the HUD's texts, bar and upgrade button in step with the player's vehicle and the user
 * data. OnOpen writes the numbers and subscribes; after that, user data events refresh the cost,
 * ore and button, while OnUpdate ticks the hints and markers and watches whether the button may
 * pulse. Refreshes look the vehicle up through Player() each time, so the form stores no pointer
 * to it. An upgrade press checks level and ore again, then runs a tween timeline whose callback
 * asks the vehicle to upgrade.
 */
#include "game/ui/game_ui_form.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/field_reader.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "framework/data_table/data_table_manager.h"
#include "game/core/builtin_view_component.h"
#include "game/core/const.h"
#include "game/core/gf.h"
#include "game/data/level_table.h"
#include "game/data/upgrade_table.h"
#include "game/progress/user_data_changed_event_args.h"
#include "game/progress/user_data_component.h"
#include "game/ui/hud_hints.h"
#include "game/ui/offscreen_markers.h"
#include "game/ui/ui_extension.h"
#include "game/ui/ui_text.h"
#include "game/vehicles/player_entity.h"
#include "game/world/level_entity.h"

namespace game {

namespace {

constexpr std::string_view kPulseClip = "Pulse";
constexpr float kHandTouchSeconds = 0.6f;

const fw::DataTable<UpgradeTable>* Upgrades() {
  return GF::DataTable ? GF::DataTable->GetDataTable<UpgradeTable>() : nullptr;
}

int MaxUpgradeId() {
  const fw::DataTable<UpgradeTable>* table = Upgrades();
  const UpgradeTable* last = table ? table->MaxIdDataRow() : nullptr;
  return last ? last->Id() : 0;
}

// The row of the level after `lv`; null at the last level.
const UpgradeTable* NextUpgrade(int lv) {
  // Rows are found by vehicle level, so ids are expected to run without gaps. With a highest id of
  // 5, level 4 yields row 5 and level 5 yields null, which callers take as the maximum. Level 0,
  // used when there is no vehicle, asks for row 1.
  const fw::DataTable<UpgradeTable>* table = Upgrades();
  return table && lv < MaxUpgradeId() ? table->GetDataRow(lv + 1) : nullptr;
}

}  // namespace

GameUIForm* GameUIForm::Instance = nullptr;

void GameUIForm::RegisterComponent(eng::ComponentRegistry& registry) {
  registry.Register<GameUIForm>("GameUIForm", [](GameUIForm& c, eng::FieldReader& f) {
    UIFormBase::ReadFields(c, f);
    f.ComponentRef<eng::Text>("moneyText", [&c](eng::Text* t) { c.moneyText.Reset(t); });
    f.ComponentRef<eng::Text>("levelText", [&c](eng::Text* t) { c.levelText.Reset(t); });
    f.ComponentRef<eng::Text>("nextLevelText", [&c](eng::Text* t) { c.nextLevelText.Reset(t); });
    f.ComponentRef<eng::Slider>("levelProgress", [&c](eng::Slider* s) { c.levelProgress.Reset(s); });
    f.ComponentRef<eng::Button>("upgradeBt", [&c](eng::Button* b) { c.upgradeBt.Reset(b); });
    f.ComponentRef<eng::Text>("costText", [&c](eng::Text* t) { c.costText.Reset(t); });
    f.NodeRef("handArrow", [&c](eng::Node* n) { c.handArrow.Reset(n); });
    c.handMoveInDuration = f.Float("handMoveInDuration", c.handMoveInDuration);
    c.handMoveOutDuration = f.Float("handMoveOutDuration", c.handMoveOutDuration);
  });
}

PlayerEntity* GameUIForm::Player() {
  LevelEntity* level = LevelEntity::Instance();
  return level ? level->Player() : nullptr;
}

// An exact match is enough: 50 ore covers a cost of 50. HudHints uses this for its upgrade hint,
// and it must agree with the comparison in RefreshUpgradeBtState, or the hint would point at a
// dead button.
bool GameUIForm::UpgradeAffordable(const PlayerEntity& player) {
  const UpgradeTable* next = NextUpgrade(player.PlayerLV());
  return next && player.StoneWorth() >= next->CostNum();
}

void GameUIForm::OnInit(const std::any& userData) {
  UIFormBase::OnInit(userData);
  hints_.Reset(GetNode().GetComponentInChildren<HudHints>(true));
  markers_.Reset(GetNode().GetComponentInChildren<OffscreenMarkers>(true));
}

void GameUIForm::OnOpen(const std::any& userData) {
  Instance = this;
  UIFormBase::OnOpen(userData);
  if (hints_) hints_->Reset();
  if (markers_) markers_->ResetText();
  // Keeps the button still through the refresh below; the first OnUpdate compares this with the
  // hints' answer and starts the pulse if allowed.
  mayPulse_ = false;
  if (GF::Event) {
    userDataSub_ =
        GF::Event->Subscribe<UserDataChangedEventArgs>([this](UserDataChangedEventArgs& e) { OnUserDataChanged(e); });
  }
  if (handArrow) handArrow->SetActive(false);
  SetLevelNumText(GF::UserData ? GF::UserData->GAME_LEVEL() : 1);
  SetLevelProgress(0.0f);
  RefreshUpgradeBtInfo();
  const PlayerEntity* player = Player();
  RefreshUpgradeBtState(player ? player->StoneWorth() : 0);
}

void GameUIForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  UIFormBase::OnUpdate(elapseSeconds, realElapseSeconds);
  // Ticked before UpgradeMayPulse is read, so that a first drive or a new upgrade hint reaches the
  // button in the same frame.
  if (hints_) hints_->Tick(elapseSeconds, realElapseSeconds);
  if (markers_) markers_->Refresh();
  const bool mayPulse = !hints_ || hints_->UpgradeMayPulse();
  if (mayPulse != mayPulse_) {
    mayPulse_ = mayPulse;
    const PlayerEntity* player = Player();
    RefreshUpgradeBtState(player ? player->StoneWorth() : 0);
  }
}

void GameUIForm::OnLanguageChanged() {
  UIFormBase::OnLanguageChanged();
  // The cost may be showing the translated "Max", and a hint's line is written only when the hint
  // is shown, so both have to be redone in the new language.
  RefreshUpgradeBtInfo();
  if (markers_) markers_->ResetText();
  if (hints_) hints_->Reset();
}

void GameUIForm::OnClose(bool isShutdown, const std::any& userData) {
  // The handler captures `this`, so the subscription lasts only while the form is open.
  userDataSub_ = {};
  UIFormBase::OnClose(isShutdown, userData);
}

void GameUIForm::OnButtonClick(UIFormBase& sender, const std::string& btId) {
  UIFormBase::OnButtonClick(sender, btId);
  if (btId == "SETTING") {
    if (GF::UI) UIExtension::ShowDialog(*GF::UI, UIViews::SettingDialog);
  } else if (btId == "Upgrade") {
    OnClickUpgradeButton();
  }
}

void GameUIForm::SetLevelNumText(int id) {
  int next = id + 1;
  // Unless levels repeat, the next number stops at the table's last row: with 20 as the highest
  // id, level 20 shows 20 twice. Without the table it is id + 1.
  if (!Const::RepeatLevel && GF::DataTable) {
    const auto* levels = GF::DataTable->GetDataTable<LevelTable>();
    if (const LevelTable* last = levels ? levels->MaxIdDataRow() : nullptr) next = std::min(next, last->Id());
  }
  if (levelText) levelText->SetText(std::to_string(id));
  if (nextLevelText) nextLevelText->SetText(std::to_string(next));
}

void GameUIForm::SetLevelProgress(float progress) {
  if (levelProgress) levelProgress->SetValue(progress);
}

float GameUIForm::GetLevelProgress() const { return levelProgress ? levelProgress->Value() : 0.0f; }

void GameUIForm::RefreshUpgradeBtInfo() {
  if (!costText) return;
  const PlayerEntity* player = Player();
  const int lv = player ? player->PlayerLV() : 0;
  const UpgradeTable* next = NextUpgrade(lv);
  costText->SetText(next ? std::to_string(next->CostNum()) : UIText("Max"));
}

// The caller passes the worth because the STONE event carries the new value. With a next cost of
// 30, a worth of 29 turns the button off and 30 turns it on; the pulse also needs mayPulse_. At
// the last level there is no next row, so the button stays off whatever the ore.
void GameUIForm::RefreshUpgradeBtState(int stoneWorth) {
  if (moneyText) moneyText->SetText(std::to_string(stoneWorth));
  const PlayerEntity* player = Player();
  const UpgradeTable* next = NextUpgrade(player ? player->PlayerLV() : 0);
  const bool affordable = next && stoneWorth >= next->CostNum();
  if (upgradeBt) upgradeBt->SetInteractable(affordable);
  SetUpgradeAttention(affordable && mayPulse_);
}

// Called at every ore change, so it has to be repeatable: particles and clip start only when not
// already running, or each change would restart the pulse.
void GameUIForm::SetUpgradeAttention(bool on) {
  if (!upgradeBt) return;
  eng::Node& button = upgradeBt->GetNode();
  eng::ParticleSystem* particles = button.GetComponentInChildren<eng::ParticleSystem>(true);
  eng::Animator* animator = button.GetComponent<eng::Animator>();
  if (on) {
    if (particles && !particles->IsPlaying()) particles->Play();
    if (animator && (!animator->Enabled() || animator->CurrentClip() != kPulseClip)) {
      animator->SetEnabled(true);
      animator->Play(kPulseClip);
    }
    return;
  }
  if (particles) particles->Stop();
  if (animator) animator->SetEnabled(false);
  // The animator may have been switched off in mid-pulse, which would leave the button at an odd
  // size.
  button.SetLocalScale(eng::Vec3(1.0f));
}

void GameUIForm::OnUserDataChanged(UserDataChangedEventArgs& e) {
  if (e.Type() == UserDataType::PLAYER_LV) {
    RefreshUpgradeBtInfo();
  } else if (e.Type() == UserDataType::STONE) {
    const int* worth = std::any_cast<int>(&e.Value());
    RefreshUpgradeBtState(worth ? *worth : 0);
  }
}

// With the default durations the hand lands at 0.4 s, when the upgrade is requested, rests until
// 1.0 s and is back and hidden at 1.4 s. Without a hand the timeline begins with the upgrade
// callback.
void GameUIForm::OnClickUpgradeButton() {
  PlayerEntity* player = Player();
  if (!player || player->Destroyed() || !GF::UI) return;
  const UpgradeTable* next = NextUpgrade(player->PlayerLV());
  if (!next) {
    UIExtension::ShowToast(*GF::UI, UIText("MAX LEVEL"), 2.0f);
    return;
  }
  if (player->StoneWorth() < next->CostNum()) {
    UIExtension::ShowToast(*GF::UI, UIText("Insufficient Ore."), 2.0f);
    return;
  }
  const eng::Vec3 buttonPos = upgradeBt ? upgradeBt->GetNode().Position() : GetNode().Position();
  eng::Joystick* joystick = GF::BuiltinView ? GF::BuiltinView->Joystick() : nullptr;
  const eng::Vec3 joystickPos = joystick ? joystick->GetNode().Position() : buttonPos;
  const int cost = next->CostNum();
  // The timeline runs on after this call, so its callbacks hold Refs and test them when they fire.
  // The cost stays the one checked at the press.
  eng::Ref<PlayerEntity> vehicle(player);
  eng::Ref<eng::Node> hand = handArrow;
  auto& tweens = eng::TweenManager::Of(GetWorld());
  eng::Sequence timeline = tweens.CreateSequence();
  if (hand) {
    hand->SetPosition(joystickPos);
    hand->SetActive(true);
    timeline.Append(tweens.Move(hand.Get(), buttonPos, handMoveInDuration).SetEase(eng::Ease::InCubic));
  }
  timeline.AppendCallback([hand, vehicle, cost, buttonPos] {
    if (hand) {
      if (eng::Animator* animator = hand->GetComponent<eng::Animator>()) animator->SetTrigger("Touch");
    }
    if (vehicle) vehicle->UpgradeByOre(cost, buttonPos);
  });
  timeline.AppendInterval(kHandTouchSeconds);
  if (hand) timeline.Append(tweens.Move(hand.Get(), joystickPos, handMoveOutDuration).SetEase(eng::Ease::InCubic));
  timeline.OnComplete([hand] {
    if (hand) hand->SetActive(false);
  });
}

}  // namespace game
