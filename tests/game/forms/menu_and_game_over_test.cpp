// The menu and the result screen on the shipped templates, tables and dictionary.
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "forms_fixture.h"
#include "framework/setting/setting_manager.h"
#include "game/progress/user_data_component.h"
#include "game/ui/game_over_ui_form.h"
#include "game/ui/menu_ui_form.h"
#include "game/ui/setting_dialog.h"
#include "game/ui/ui_form_base.h"

namespace {

using forms_test::FormsFixture;
using game::GF;

// Opens the menu and the result screen over known user data and checks their texts, panels and
// payouts. The result is handed to the screen as a parameter when it opens. A claim changes the
// stored money at once while the displayed balance follows later, so the tests read MONEY() and
// moneyText separately and use timed runs to step past the fade-in and the claim animation.
class MenuAndGameOver : public FormsFixture {};

TEST_F(MenuAndGameOver, MenuShowsMoneyAndLevelsAndFollowsTheirChanges) {
  ASSERT_TRUE(StartGame()) << Complaints();
  GF::UserData->SetMONEY(1234);
  GF::UserData->SetGAME_LEVEL(3);
  auto* menu = Show<game::MenuUIForm>(game::UIViews::MenuUIForm);
  ASSERT_NE(menu, nullptr) << Complaints();
  EXPECT_EQ(menu->levelText->GetText(), "3");
  EXPECT_EQ(menu->nextLevelText->GetText(), "4");
  EXPECT_EQ(menu->curLvNumText->GetText(), "3");
  EXPECT_FALSE(menu->curLvNumText->GetNode().Parent()->ActiveSelf()) << "the badge is hidden when the form is made";
  EXPECT_FLOAT_EQ(menu->GetLevelProgress(), 0.0f);
  // The check is loose about how a four-digit sum is written; the exact comparison comes with the
  // single digit 9 below.
  const std::string before = menu->moneyText->GetText();
  EXPECT_NE(before.find("1"), std::string::npos) << before;

  // The menu stays open here: one frame must be enough for it to show the new values, without
  // being opened again.
  GF::UserData->SetMONEY(9);
  GF::UserData->SetGAME_LEVEL(4);
  Frame();
  EXPECT_EQ(menu->moneyText->GetText(), "9");
  EXPECT_EQ(menu->levelText->GetText(), "4");
  EXPECT_EQ(menu->nextLevelText->GetText(), "5");
}

// One outcome with its expected label. The name becomes the end of the test's name, so it must be
// unique and made of characters that test names allow.
struct ResultCase {
  bool isWin;
  const char* name;
  const char* secondButton;  // the label of the button that goes on without the reward
};

// Adds the parameter interface to the plain fixture, so that GetParam() gives each run its
// ResultCase.
class ResultPanels : public FormsFixture, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ResultPanels, ShowOnlyThePanelOfTheResultAndTheTopBarOnAWin) {
  ASSERT_TRUE(StartGame()) << Complaints();
  auto parms = game::NewUIParms();
  parms->Set(game::UIParmKey::IsWin, GetParam().isWin);
  auto* over = Show<game::GameOverUIForm>(game::UIViews::GameOverUIForm, parms);
  ASSERT_NE(over, nullptr) << Complaints();
  // The size is asserted first because the next lines index the list: 0 is the loss panel, 1 the
  // win panel.
  ASSERT_EQ(over->panels.size(), 2u);
  EXPECT_EQ(over->panels[0]->ActiveSelf(), !GetParam().isWin) << "loss panel";
  EXPECT_EQ(over->panels[1]->ActiveSelf(), GetParam().isWin) << "win panel";
  ASSERT_NE(over->TopBar(), nullptr);
  EXPECT_EQ(over->TopBar()->GetNode().ActiveSelf(), GetParam().isWin);
  // After a win it leads to the next level, after a loss to the same one again.
  ASSERT_NE(over->retryText, nullptr);
  EXPECT_EQ(over->retryText->GetText(), GetParam().secondButton);
}

INSTANTIATE_TEST_SUITE_P(Results, ResultPanels,
                         ::testing::Values(ResultCase{false, "Lost", "Retry"}, ResultCase{true, "Won", "Next level"}),
                         [](const ::testing::TestParamInfo<ResultCase>& p) { return std::string(p.param.name); });

TEST_F(MenuAndGameOver, ClaimCreditsAtOnceWhileTheBalanceCountsUpLater) {
  ASSERT_TRUE(StartGame()) << Complaints();
  GF::UserData->SetMONEY(100);
  auto parms = game::NewUIParms();
  parms->Set(game::UIParmKey::IsWin, true);
  auto* over = Show<game::GameOverUIForm>(game::UIViews::GameOverUIForm, parms);
  ASSERT_NE(over, nullptr) << Complaints();
  Run(0.5f);
  EXPECT_EQ(over->moneyText->GetText(), "100");

  over->ClickUIButton("CLAIM");
  // 100 plus the reward of 10, read before any frame has run.
  EXPECT_EQ(GF::UserData->MONEY(), 110) << "credited at once";
  EXPECT_TRUE(over->AnimDoing());
  // Still inside the 1 s wait. The later run brings the total to 1.8 s after the click, by when
  // the count must have reached 110.
  Run(0.8f);
  EXPECT_EQ(over->moneyText->GetText(), "100") << "the shown balance waits 1 s before counting";
  // Both buttons are tried during the animation; a second payout would make the balance 120.
  over->ClickUIButton("CLAIM");
  over->ClickUIButton("RETRY");
  EXPECT_EQ(GF::UserData->MONEY(), 110) << "buttons are dead while the claim runs";
  Run(1.0f);
  EXPECT_EQ(over->moneyText->GetText(), "110");
}

TEST_F(MenuAndGameOver, BackKeyClaimsOnceTheScreenIsLiveAndNeverUnderADialog) {
  ASSERT_TRUE(StartGame()) << Complaints();
  GF::UserData->SetMONEY(100);
  auto parms = game::NewUIParms();
  // A loss is used here, so the test also shows that the back key claims the same 10 without a
  // win.
  parms->Set(game::UIParmKey::IsWin, false);
  auto* over = Show<game::GameOverUIForm>(game::UIViews::GameOverUIForm, parms);
  ASSERT_NE(over, nullptr) << Complaints();
  // No time has passed since the screen opened, so the press arrives during the fade-in and must
  // be dropped.
  BackFrame();
  EXPECT_FALSE(over->IsClaimed()) << "still fading in: its buttons are not live yet";
  Run(0.5f);

  auto* settings = Show<game::SettingDialog>(game::UIViews::SettingDialog);
  ASSERT_NE(settings, nullptr);
  Run(0.5f);
  BackFrame();
  EXPECT_FALSE(over->IsClaimed()) << "the back key closed the dialog on top, nothing else";
  // The dialog has to be gone before the next press; the check after this makes sure that the
  // result screen is the one to receive it.
  Run(0.5f);
  ASSERT_EQ(game::UIExtension::GetTopUIFormId(*GF::UI), over->SerialId());

  BackFrame();
  EXPECT_TRUE(over->IsClaimed());
  EXPECT_EQ(GF::UserData->MONEY(), 110);
  // Pressed again straight after the claim, when a repeated payout would give 120.
  BackFrame();
  EXPECT_EQ(GF::UserData->MONEY(), 110) << "claimed once";
}

TEST_F(MenuAndGameOver, RewardReadsPlusTenOnEveryOpeningAndIsClaimedOncePerOpening) {
  ASSERT_TRUE(StartGame()) << Complaints();
  // Starting from zero makes the expected balance 10, 20 and 30 after the three openings.
  GF::UserData->SetMONEY(0);
  for (int opening = 0; opening < 3; ++opening) {
    auto parms = game::NewUIParms();
    // Openings 0 and 2 are wins and opening 1 is a loss, so the reward is checked for both
    // results.
    parms->Set(game::UIParmKey::IsWin, opening % 2 == 0);
    auto* over = Show<game::GameOverUIForm>(game::UIViews::GameOverUIForm, parms);
    ASSERT_NE(over, nullptr) << Complaints();
    EXPECT_EQ(over->rewardNumText->GetText(), "+10") << "opening " << opening;
    EXPECT_FALSE(over->IsClaimed());
    // The callbacks hold this counter by reference, so both must have run before this pass of the
    // loop ends; the long run below sees to that.
    int completions = 0;
    over->ClaimReward(1, [&] { ++completions; });
    over->ClaimReward(1, [&] { ++completions; });
    // The first claim's callback is still waiting for its animation, so the 1 comes from the
    // second call, which runs its callback at once and pays nothing. The first one brings the
    // count to 2 later.
    EXPECT_EQ(completions, 1) << "a second claim only runs its completion";
    EXPECT_EQ(GF::UserData->MONEY(), 10 * (opening + 1));
    // The coins arrive (or the claim times out) and the screen goes live again.
    Run(game::GameOverUIForm::kClaimTimeoutSeconds + 0.5f);
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(over->AnimDoing());
    // Closing the form lets the next pass open it anew, where the claimed flag must read false
    // again.
    game::UIExtension::CloseUIForms(*GF::UI, game::UIViews::GameOverUIForm, "");
    Frame();
  }
}

}  // namespace
