/*
 * Shows the result of a level, pays the reward and moves on. OnOpen resets the state for the new
 * result, and OnButtonClick either goes on directly or starts ClaimReward. The claim changes the
 * balance first and only then starts the coins, a time-out and the count-up, so the display never
 * decides what is paid. animDoing_ blocks clicks until the claim finishes, and opening_ ties that
 * finish to the opening it began in.
 */
#include "game/ui/game_over_ui_form.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/assets/component_registry.h"
#include "engine/assets/field_reader.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/ui_form/ui_manager.h"
#include "game/core/gf.h"
#include "game/data/utility_ext_valuer.h"
#include "game/progress/user_data_component.h"
#include "game/ui/level_flow_steps.h"
#include "game/ui/ui_extension.h"
#include "game/ui/ui_text.h"

namespace game {

void GameOverUIForm::RegisterComponent(eng::ComponentRegistry& registry) {
  registry.Register<GameOverUIForm>("GameOverUIForm", [](GameOverUIForm& c, eng::FieldReader& f) {
    UIFormBase::ReadFields(c, f);
    f.ComponentRef<eng::Text>("moneyText", [&c](eng::Text* t) { c.moneyText.Reset(t); });
    f.NodeRefList("panels", [&c](std::vector<eng::Node*> nodes) {
      c.panels.clear();
      for (eng::Node* n : nodes) c.panels.emplace_back(n);
    });
    f.ComponentRef<eng::Text>("rewardNumText", [&c](eng::Text* t) { c.rewardNumText.Reset(t); });
    f.NodeRef("diamondNode", [&c](eng::Node* n) { c.diamondNode.Reset(n); });
    f.ComponentRef<eng::Text>("retryText", [&c](eng::Text* t) { c.retryText.Reset(t); });
  });
}

void GameOverUIForm::OnOpen(const std::any& userData) {
  UIFormBase::OnOpen(userData);
  // A finish left from an earlier opening holds the old number, so it cannot clear animDoing_ for
  // a claim made in this one.
  ++opening_;
  // A count still running would write the old opening's balance over the text set below.
  balanceCount_.Kill();
  isClaimed_ = false;
  animDoing_ = false;
  isWin_ = Parms().Get(UIParmKey::IsWin, false);
  rewardNum_ = kRewardNum;
  for (size_t i = 0; i < panels.size(); ++i) {
    // A win shows panel 1 and hides panel 0; a loss does the reverse.
    if (panels[i]) panels[i]->SetActive((i == 1) == isWin_);
  }
  if (eng::RectTransform* bar = TopBar()) bar->GetNode().SetActive(isWin_);
  SetMoneyText(GF::UserData ? GF::UserData->MONEY() : 0);
  if (rewardNumText) rewardNumText->SetText("+" + std::to_string(rewardNum_));
  ShowRetryLabel();
}

void GameOverUIForm::ShowRetryLabel() {
  if (retryText) retryText->SetText(UIText(isWin_ ? "Next level" : "Retry"));
}

// The label is set from code, so it has to be set again in the new language.
void GameOverUIForm::OnLanguageChanged() {
  UIFormBase::OnLanguageChanged();
  ShowRetryLabel();
}

void GameOverUIForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  UIFormBase::OnUpdate(elapseSeconds, realElapseSeconds);
  // Only while the screen is the top form and its buttons are live: not under a dialog, not mid-fade.
  if (!GetWorld().GetInput().BackPressed() || !Interactable()) return;
  fw::UIManager* ui = Manager();
  if (ui && UIExtension::GetTopUIFormId(*ui) == SerialId()) ClickUIButton("CLAIM");
}

void GameOverUIForm::OnButtonClick(UIFormBase& sender, const std::string& btId) {
  // Tested before the base class sees the click, so its buttons are dead during a claim too.
  if (animDoing_) return;
  UIFormBase::OnButtonClick(sender, btId);
  if (btId == "RETRY") {
    GoToNextLevel();
  } else if (btId == "CLAIM" && !isClaimed_) {
    ClaimReward(1, [] { GoToNextLevel(); });
  }
}

// Static, so the claim's callback needs no pointer to the form. If the running procedure offers no
// NextLevelStep, the screen stays and a warning is logged.
void GameOverUIForm::GoToNextLevel() {
  NextLevelStep* step = CurrentProcedureStep<NextLevelStep>();
  if (!step) {
    eng::Log::Warning("GameOverUIForm: the running procedure does not go on to a next level.");
    return;
  }
  step->NextLevel();
}

void GameOverUIForm::SetMoneyText(int money) {
  if (moneyText) moneyText->SetText(UtilityExt::Valuer::ToCoins(money));
}

void GameOverUIForm::ClaimReward(int multi, std::function<void()> onClaimComplete) {
  // The reward was already paid in this opening, so only the callback runs, and at once.
  if (isClaimed_) {
    if (onClaimComplete) onClaimComplete();
    return;
  }
  animDoing_ = true;
  const int amount = GF::UserData ? GF::UserData->GetMultiReward(rewardNum_, multi) : rewardNum_ * multi;
  // Read before the money is added, because the count-up starts from the old balance. Without user
  // data a single reward counts from 0 to 10.
  const int before = GF::UserData ? GF::UserData->MONEY() : 0;
  isClaimed_ = true;
  if (GF::UserData) GF::UserData->AddMONEY(amount);
  const int after = GF::UserData ? GF::UserData->MONEY() : before + amount;
  // Follows the base reward, not the multiplied one: 10 gives 0.1 s, which is raised to 0.5 s.
  // Only rewards between 50 and 100 change the duration.
  const float duration = std::clamp(static_cast<float>(rewardNum_) * 0.01f, 0.5f, 1.0f);

  // The coins' arrival or the time-out, whichever comes first, finishes this opening's claim once.
  eng::Ref<GameOverUIForm> self(this);
  const int opening = opening_;
  // The time-out and the coin effect hold separate copies of finish; the shared flag lets the
  // first one stop the other.
  auto finished = std::make_shared<bool>(false);
  auto finish = [self, opening, finished, done = std::move(onClaimComplete)] {
    if (*finished) return;
    *finished = true;
    // Runs while animDoing_ is still set, so no click gets in before the next step is taken.
    if (done) done();
    if (self && self->opening_ == opening) self->animDoing_ = false;
  };
  auto& tweens = eng::TweenManager::Of(GetWorld());
  // Started whether or not there is a UI manager, so the claim also finishes when no coins are
  // flown.
  tweens.CreateSequence().AppendInterval(kClaimTimeoutSeconds).AppendCallback(finish).SetTarget(this);
  if (GF::UI) {
    const eng::Vec3 from = rewardNumText ? rewardNumText->GetNode().Position() : GetNode().Position();
    const eng::Vec3 to = diamondNode ? diamondNode->Position() : GetNode().Position();
    UIExtension::ShowRewardEffect(*GF::UI, from, to, finish, kRewardCoins);
  }

  // Both tween lambdas share this value, which keeps the fraction while the text shows whole
  // coins. With the 1 s delay and at most 1 s of counting, the balance is complete by 2 s, well
  // inside the 4 s time-out.
  auto shown = std::make_shared<float>(static_cast<float>(before));
  balanceCount_ = tweens
                      .To<float>([shown] { return *shown; },
                                 [self, shown](float v) {
                                   *shown = v;
                                   if (self) self->SetMoneyText(static_cast<int>(std::lround(v)));
                                 },
                                 static_cast<float>(after), duration)
                      .SetEase(eng::Ease::Linear)
                      .SetDelay(kCountDelaySeconds)
                      .SetTarget(this);
}

}  // namespace game
