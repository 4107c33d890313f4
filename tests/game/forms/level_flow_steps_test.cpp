// The screens' buttons that leave their phase ask the running procedure for its step: the result
// screen's "RETRY" and claim go on to the next level, the settings' "HOME" leaves a running level.
// A stand-in level procedure offering both steps runs in its own procedure machine.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "forms_fixture.h"
#include "framework/fsm/fsm_manager.h"
#include "framework/procedure/procedure_base.h"
#include "framework/procedure/procedure_manager.h"
#include "game/progress/user_data_component.h"
#include "game/ui/game_over_ui_form.h"
#include "game/ui/level_flow_steps.h"
#include "game/ui/setting_dialog.h"

namespace {

using game::GF;
using game::UIViews;

class StandInLevelProcedure : public fw::ProcedureBase, public game::BackHomeStep, public game::NextLevelStep {
 public:
  int backHomes = 0;
  int nextLevels = 0;
  void BackHome() override { ++backHomes; }
  void NextLevel() override { ++nextLevels; }
};

class LevelFlowSteps : public forms_test::FormsFixture {
 protected:
  // Runs the stand-in as the current procedure; the scene's own machine stays as it is.
  StandInLevelProcedure* RunStandIn() {
    std::vector<std::unique_ptr<fw::ProcedureBase>> list;
    list.push_back(std::make_unique<StandInLevelProcedure>());
    auto* standIn = static_cast<StandInLevelProcedure*>(list.back().get());
    if (!procedures_.Initialize(fsms_, std::move(list)) || !procedures_.StartProcedure(standIn)) return nullptr;
    sceneFsm_ = GF::Fsm;
    GF::Fsm = &fsms_;
    return standIn;
  }
  ~LevelFlowSteps() override {
    if (sceneFsm_) GF::Fsm = sceneFsm_;
  }

 private:
  fw::FsmManager fsms_;
  fw::ProcedureManager procedures_;
  fw::FsmManager* sceneFsm_ = nullptr;
};

TEST_F(LevelFlowSteps, RetryGoesOnAtOnceWithoutAReward) {
  ASSERT_TRUE(StartGame()) << Complaints();
  StandInLevelProcedure* level = RunStandIn();
  ASSERT_NE(level, nullptr);
  GF::UserData->SetMONEY(50);
  auto parms = game::NewUIParms();
  parms->Set(game::UIParmKey::IsWin, false);
  auto* over = Show<game::GameOverUIForm>(UIViews::GameOverUIForm, parms);
  ASSERT_NE(over, nullptr) << Complaints();
  over->ClickUIButton("RETRY");
  EXPECT_EQ(level->nextLevels, 1);
  EXPECT_EQ(GF::UserData->MONEY(), 50);
}

TEST_F(LevelFlowSteps, ClaimGoesOnOnceWhenTheClaimHasFinished) {
  ASSERT_TRUE(StartGame()) << Complaints();
  StandInLevelProcedure* level = RunStandIn();
  ASSERT_NE(level, nullptr);
  auto parms = game::NewUIParms();
  parms->Set(game::UIParmKey::IsWin, true);
  auto* over = Show<game::GameOverUIForm>(UIViews::GameOverUIForm, parms);
  ASSERT_NE(over, nullptr) << Complaints();
  over->ClickUIButton("CLAIM");
  EXPECT_EQ(level->nextLevels, 0) << "not before the coins have arrived";
  Run(game::GameOverUIForm::kClaimTimeoutSeconds + 0.5f);
  EXPECT_EQ(level->nextLevels, 1);
  over->ClickUIButton("CLAIM");
  EXPECT_EQ(level->nextLevels, 1) << "a claim after the claim is ignored";
}

TEST_F(LevelFlowSteps, HomeLeavesTheRunningLevelAndClosesTheSettings) {
  ASSERT_TRUE(StartGame()) << Complaints();
  StandInLevelProcedure* level = RunStandIn();
  ASSERT_NE(level, nullptr);
  auto* dialog = Show<game::SettingDialog>(UIViews::SettingDialog);
  ASSERT_NE(dialog, nullptr) << Complaints();
  const int id = dialog->SerialId();
  dialog->ClickUIButton("HOME");
  EXPECT_EQ(level->backHomes, 1);
  Run(0.4f);
  EXPECT_FALSE(GF::UI->HasUIForm(id));
}

}  // namespace
