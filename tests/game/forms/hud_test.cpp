// The HUD over a real level (the shipped level 1 with its vehicles): the upgrade button's cost and
// state, the refusals, and the dialogs it opens pausing the level.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "forms_fixture.h"
#include "framework/base/base_component.h"
#include "framework/base/game_entry.h"
#include "framework/data_table/data_table_manager.h"
#include "framework/entity/entity.h"
#include "framework/entity/entity_manager.h"
#include "game/data/level_table.h"
#include "game/data/upgrade_table.h"
#include "game/entities/entity_extension.h"
#include "game/entities/entity_parms.h"
#include "game/ui/game_ui_form.h"
#include "game/ui/setting_dialog.h"
#include "game/ui/star_rating_dialog.h"
#include "game/ui/toast_tips.h"
#include "game/vehicles/player_entity.h"
#include "game/world/level_entity.h"
#include "support/pump_until.h"

namespace {

using game::GF;
using game::UIViews;

// Runs the HUD form on a level and reads back its texts, button state, toasts and the forms
// stacked over it. The tests set the player's level and ore directly, let frames pass so the form
// can catch up, then compare what it shows with prices taken from the upgrade table, so new table
// values don't break them. The dialog tests follow which form is on top, since both the back key
// and the pause rule depend on that.
class Hud : public forms_test::FormsFixture {
 protected:
  // Row ids in the upgrade table are vehicle levels, so the highest id is the last level a vehicle
  // can reach.
  static int MaxVehicleLevel() { return GF::DataTable->GetDataTable<game::UpgradeTable>()->MaxIdDataRow()->Id(); }
  // A level's row holds the price of reaching that level: going from 1 to 2 costs CostOf(2). The
  // row is used without a null check, so the level must exist in the table.
  static int CostOf(int level) {
    return GF::DataTable->GetDataTable<game::UpgradeTable>()->GetDataRow(level)->CostNum();
  }
  // A missing or disabled animator counts as not pulsing, so a live button without one fails the
  // comparison instead of crashing the test.
  static bool Pulsing(const game::GameUIForm& hud) {
    const eng::Animator* pulse = hud.upgradeBt->GetNode().GetComponent<eng::Animator>();
    return pulse && pulse->Enabled() && pulse->CurrentClip() == "Pulse";
  }
  // The text of the toast now open; empty when there is none.
  static std::string ToastText() {
    // A closed toast, a form with other logic and a toast without its text object all end as an
    // empty string, so callers need no null checks.
    fw::UIForm* form = GF::UI->GetUIForm(game::UIExtension::GetUIFormAssetName(UIViews::ToastTips));
    auto* toast = form ? dynamic_cast<game::ToastTips*>(form->Logic()) : nullptr;
    return toast && toast->ToastText() ? toast->ToastText()->GetText() : std::string();
  }
};

TEST_F(Hud, UpgradeButtonFollowsTheOreAgainstTheNextCostAndReadsMaxAtTheLastLevel) {
  game::PlayerEntity* player = StartLevel();
  ASSERT_NE(player, nullptr) << Complaints();
  auto* hud = Show<game::GameUIForm>(UIViews::GameUIForm);
  ASSERT_NE(hud, nullptr) << Complaints();
  // The button calls for a press only once the player has driven.
  ASSERT_TRUE(DriveAWhile()) << Complaints();
  const int max = MaxVehicleLevel();
  // The cases below use max - 1 as a level that can still be upgraded, so the table needs at least
  // two levels.
  ASSERT_GE(max, 2);

  struct Case {
    int level;
    int worth;  // relative to the next level's cost, or absolute at the last level
    bool live;
    const char* what;
  };
  const Case cases[] = {
      {1, -1, false, "one short of the cost"},
      {1, 0, true, "exactly the cost"},
      {max - 1, 5, true, "above the cost of the last level"},
      {max, 100000, false, "at the last level whatever the ore"},
  };
  for (const Case& c : cases) {
    player->SetPlayerLV(c.level);
    // With a next cost of 20, a worth of -1 gives 19 ore and 0 gives exactly 20. At the last level
    // there is no next row to price, so the worth is taken as it stands and CostOf isn't called.
    const int worth = c.level < max ? CostOf(c.level + 1) + c.worth : c.worth;
    player->SetStoneWorth(worth);
    Frame();
    Frame();
    SCOPED_TRACE(c.what);
    EXPECT_EQ(hud->moneyText->GetText(), std::to_string(worth));
    EXPECT_EQ(hud->costText->GetText(), c.level < max ? std::to_string(CostOf(c.level + 1)) : "Max");
    EXPECT_EQ(hud->upgradeBt->Interactable(), c.live);
    EXPECT_EQ(Pulsing(*hud), c.live);
    if (!c.live) {
      // The last case comes straight after two live ones, so this also catches a pulse that was
      // stopped partway through its scaling.
      EXPECT_EQ(hud->upgradeBt->GetNode().LocalScale(), eng::Vec3(1.0f)) << "the pulse leaves no scale behind";
    }
  }
}

TEST_F(Hud, RefusedUpgradesAreToldByToastsAndAnAcceptedOneFliesTheHandOnce) {
  game::PlayerEntity* player = StartLevel();
  ASSERT_NE(player, nullptr) << Complaints();
  auto* hud = Show<game::GameUIForm>(UIViews::GameUIForm);
  ASSERT_NE(hud, nullptr) << Complaints();

  player->SetPlayerLV(MaxVehicleLevel());
  Frame();
  hud->ClickUIButton("Upgrade");
  Frame();
  Frame();
  EXPECT_EQ(ToastText(), "Max level reached");
  // The toast is closed so that the next ToastText() can't pick up this refusal's message.
  game::UIExtension::CloseUIForms(*GF::UI, "Tips");

  player->SetPlayerLV(1);
  // One short of the price is the closest refusal. The level goes back to 1 first, or the click
  // would be refused for the maximum level again.
  player->SetStoneWorth(CostOf(2) - 1);
  Frame();
  hud->ClickUIButton("Upgrade");
  Frame();
  Frame();
  EXPECT_EQ(ToastText(), "Not enough ore.");
  EXPECT_EQ(player->PlayerLV(), 1);
  EXPECT_FALSE(hud->handArrow->ActiveSelf());
  // Clearing this toast is also what lets the check after the accepted click expect no text.
  game::UIExtension::CloseUIForms(*GF::UI, "Tips");

  // Enough ore in the carriage: the hand flies to the button, the vehicle pays and goes up a level.
  player->InitFrags(40);
  Frame();
  ASSERT_GE(player->StoneWorth(), CostOf(2)) << "the test needs a carriage that covers the cost";
  hud->ClickUIButton("Upgrade");
  // No frame runs between the click and this check, so the click itself has to show the hand.
  EXPECT_TRUE(hud->handArrow->ActiveSelf());
  EXPECT_EQ(ToastText(), "");
  // The upgrade is due by the time the hand has moved in; the extra 0.1 s is slack for whole frame
  // steps.
  Run(hud->handMoveInDuration + 0.1f);
  EXPECT_EQ(player->PlayerLV(), 2);
  // Both runs together last the two move durations plus 0.8 s. The level is read again at the end
  // because a second upgrade late in the timeline would show up as 3.
  Run(0.6f + hud->handMoveOutDuration + 0.1f);
  EXPECT_FALSE(hud->handArrow->ActiveSelf()) << "hidden when its timeline ends";
  EXPECT_EQ(player->PlayerLV(), 2) << "one level per accepted click";
}

TEST_F(Hud, BackKeyClosesOnlyTheTopDialogAndNeverTheHud) {
  ASSERT_TRUE(StartGame()) << Complaints();
  auto* hud = Show<game::GameUIForm>(UIViews::GameUIForm);
  ASSERT_NE(hud, nullptr);
  // Opening order matters: the rating dialog is shown last, so it is the top one and must take the
  // first back press.
  auto* settings = Show<game::SettingDialog>(UIViews::SettingDialog);
  auto* rating = Show<game::StarRatingDialog>(UIViews::StarRateDialog);
  ASSERT_NE(settings, nullptr);
  ASSERT_NE(rating, nullptr);
  Run(0.5f);
  // The ids are kept because the later checks ask about dialogs that have closed, when their
  // pointers should no longer be used.
  const int settingsId = settings->SerialId();
  const int ratingId = rating->SerialId();

  BackFrame();
  // The closing dialog gets time to fade out and leave before the next press, which is meant for
  // the form under it.
  Run(0.4f);
  EXPECT_FALSE(GF::UI->HasUIForm(ratingId)) << "the top dialog closed";
  EXPECT_TRUE(GF::UI->HasUIForm(settingsId)) << "the one under it stays";
  EXPECT_EQ(game::UIExtension::GetTopUIFormId(*GF::UI), settingsId);

  BackFrame();
  Run(0.4f);
  EXPECT_FALSE(GF::UI->HasUIForm(settingsId));
  EXPECT_EQ(game::UIExtension::GetTopUIFormId(*GF::UI), hud->SerialId());

  // With both dialogs gone the HUD is on top, so this press is aimed at the HUD itself.
  BackFrame();
  Run(0.4f);
  EXPECT_TRUE(GF::UI->HasUIForm(hud->SerialId())) << "the HUD ignores the back key";
}

// The game procedure pauses the level whenever the HUD is not on top; the settings dialog the HUD
// opens must still fade in, take clicks and close on the back key with the game stopped, and hand
// the top back to the HUD, so the level resumes.
TEST_F(Hud, SettingsDialogWorksWhileTheLevelIsPausedAndGivesTheTopBack) {
  ASSERT_TRUE(StartGame()) << Complaints();
  fw::BaseComponent* base = fw::GameEntry::GetComponent<fw::BaseComponent>();
  ASSERT_NE(base, nullptr);
  auto* hud = Show<game::GameUIForm>(UIViews::GameUIForm);
  ASSERT_NE(hud, nullptr);
  // Applies the pause rule by hand: paused exactly when the HUD is not on top. It acts only on a
  // change of state, and since nothing calls it per frame, the test must call it after each change
  // of the top form.
  auto pauseCheck = [&] {
    const bool hudOnTop = game::UIExtension::GetTopUIFormId(*GF::UI) == hud->SerialId();
    if (hudOnTop && base->IsGamePaused()) base->ResumeGame();
    if (!hudOnTop && !base->IsGamePaused()) base->PauseGame();
  };

  hud->ClickUIButton("SETTING");
  // The dialog needs these frames to become the top form; a check made too early would still find
  // the HUD there and leave the game running.
  for (int i = 0; i < 5; ++i) Frame();
  pauseCheck();
  ASSERT_TRUE(base->IsGamePaused());
  EXPECT_FLOAT_EQ(base->GameSpeed(), 0.0f);
  const int dialogId = game::UIExtension::GetTopUIFormId(*GF::UI);
  fw::UIForm* form = GF::UI->GetUIForm(dialogId);
  ASSERT_NE(form, nullptr);
  auto* dialog = dynamic_cast<game::SettingDialog*>(form->Logic());
  ASSERT_NE(dialog, nullptr) << "SETTING opens the settings dialog";
  // Sampled once the game is paused. An unchanged value after 0.6 s, together with a dialog that
  // has become interactable, shows that the fade doesn't depend on game time.
  const float gameTime = world->GetTime().GameTime();
  Run(0.6f);
  EXPECT_FLOAT_EQ(world->GetTime().GameTime(), gameTime) << "the level stands still";
  EXPECT_TRUE(dialog->Interactable()) << "the fade-in ran on real time";

  BackFrame();
  Run(0.4f);
  EXPECT_FALSE(GF::UI->HasUIForm(dialogId)) << "the fade-out ran on real time";
  // The dialog has left, so this call finds the HUD on top and resumes the game.
  pauseCheck();
  EXPECT_FALSE(base->IsGamePaused());
  EXPECT_FLOAT_EQ(base->GameSpeed(), 1.0f);
}

}  // namespace
