// The newcomer's hints and the HUD's edge arrows over the shipped level 1: each hint shows when it
// matters, away from the player's vehicle, goes when its action is done and is stored once; the
// upgrade button keeps still while the drive hint shows; arrows point to what is out of view.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/constants.hpp>

#include "engine/anim/animator.h"
#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "forms_fixture.h"
#include "framework/setting/setting_manager.h"
#include "game/progress/first_hints.h"
#include "game/progress/user_data_component.h"
#include "game/ui/game_ui_form.h"
#include "game/ui/hud_hints.h"
#include "game/ui/hud_screen.h"
#include "game/ui/offscreen_markers.h"
#include "game/ui/ui_text.h"
#include "game/vehicles/player_entity.h"
#include "game/vehicles/sell_point.h"
#include "game/world/level_entity.h"

namespace {

using game::FirstHint;
using game::FirstHints;
using game::GF;
using game::UIViews;

constexpr FirstHint kAllHints[] = {FirstHint::Drive, FirstHint::Sell, FirstHint::Upgrade, FirstHint::Rival};

class Hints : public forms_test::FormsFixture {
 protected:
  // Level 1 on a fresh player (no hint stored) with the HUD open and the level started.
  game::GameUIForm* Open() {
    player = StartLevel();
    if (!player) return nullptr;
    for (FirstHint h : kAllHints) GF::Setting->RemoveSetting(FirstHints::Key(h));
    GF::UserData->SetGAME_LEVEL(1);
    hud = Show<game::GameUIForm>(UIViews::GameUIForm);
    if (!hud || !hud->Hints()) return nullptr;
    game::LevelEntity::Instance()->StartGame();
    Run(0.2f);
    return hud;
  }
  bool Pulsing() const {
    const eng::Animator* pulse = hud->upgradeBt->GetNode().GetComponent<eng::Animator>();
    return pulse && pulse->Enabled() && pulse->CurrentClip() == "Pulse";
  }
  // The hint's screen height is clear of the vehicle's.
  void ExpectClearOfVehicle(const eng::Node& hint) {
    eng::Vec2 vehicle;
    bool behind = false;
    ASSERT_TRUE(game::ViewportPointOf(*world, player->GetNode().Position(), vehicle, behind));
    const float y = eng::RectTransform::Of(const_cast<eng::Node&>(hint))->AnchorMin().y;
    EXPECT_GE(std::abs(y - vehicle.y), game::HudHints::kVehicleClearance)
        << "hint at " << y << ", vehicle at " << vehicle.y;
  }

  game::PlayerEntity* player = nullptr;
  game::GameUIForm* hud = nullptr;
};

TEST_F(Hints, DriveHintShowsOnTheFirstLevelUntilTheFirstDriveAndTheUpgradeKeepsStillMeanwhile) {
  ASSERT_NE(Open(), nullptr) << Complaints();
  game::HudHints& hints = *hud->Hints();
  ASSERT_TRUE(game::GameUIForm::UpgradeAffordable(*player)) << "level 1 starts with the first upgrade's ore";
  EXPECT_EQ(hints.Current(), FirstHint::Drive);
  EXPECT_TRUE(hints.driveHint->ActiveSelf());
  EXPECT_EQ(hints.driveHint->Find("Label")->GetComponent<eng::Text>()->GetText(), game::UIText("Drag to drive"));
  ExpectClearOfVehicle(*hints.driveHint);
  EXPECT_TRUE(hud->upgradeBt->Interactable());
  EXPECT_FALSE(Pulsing()) << "nothing but the hint invites a press before the first drive";
  // The finger drags: it is somewhere else a moment later.
  const float x0 = eng::RectTransform::Of(*hints.finger)->AnchoredPosition().x;
  Run(0.4f);
  EXPECT_GT(std::abs(eng::RectTransform::Of(*hints.finger)->AnchoredPosition().x - x0), 50.0f);
  EXPECT_FALSE(FirstHints::IsDone(*GF::Setting, FirstHint::Drive)) << "only the drive itself stores it";

  ASSERT_TRUE(DriveAWhile());
  EXPECT_NE(hints.Current(), FirstHint::Drive);
  EXPECT_FALSE(hints.driveHint->ActiveSelf());
  EXPECT_TRUE(FirstHints::IsDone(*GF::Setting, FirstHint::Drive));
  EXPECT_TRUE(Pulsing()) << "after the first drive the affordable upgrade calls";

  // Stored, it never comes back: not at the next opening of the HUD on level 1.
  GF::UI->CloseUIForm(hud->SerialId());
  Frame();
  hud = Show<game::GameUIForm>(UIViews::GameUIForm);
  ASSERT_NE(hud, nullptr);
  Run(0.2f);
  EXPECT_FALSE(hud->Hints()->driveHint->ActiveSelf());
  EXPECT_NE(hud->Hints()->Current(), FirstHint::Drive);
}

TEST_F(Hints, DriveHintIsOnlyForTheFirstLevel) {
  ASSERT_NE(Open(), nullptr) << Complaints();
  GF::UI->CloseUIForm(hud->SerialId());
  GF::UserData->SetGAME_LEVEL(2);
  Frame();
  hud = Show<game::GameUIForm>(UIViews::GameUIForm);
  ASSERT_NE(hud, nullptr);
  Run(0.2f);
  EXPECT_NE(hud->Hints()->Current(), FirstHint::Drive);
  EXPECT_FALSE(hud->Hints()->driveHint->ActiveSelf());
}

TEST_F(Hints, EachShortHintShowsWhenItMattersAndGoesStoredWhenItsActionIsDone) {
  struct Case {
    FirstHint hint;
    const char* what;
    std::function<void(game::PlayerEntity&)> matter;  // makes the hint matter
    std::function<void(game::PlayerEntity&)> act;     // does what it asks
  };
  const Case cases[] = {
      {FirstHint::Sell, "a full carriage, then a sale", [](game::PlayerEntity& p) { p.InitFrags(60); },
       [](game::PlayerEntity&) { GF::UserData->SetMONEY(GF::UserData->MONEY() + 60); }},
      {FirstHint::Upgrade, "an affordable upgrade, then bought", [](game::PlayerEntity& p) { p.SetStoneWorth(1000); },
       [](game::PlayerEntity& p) { p.SetPlayerLV(p.PlayerLV() + 1); }},
  };
  ASSERT_NE(Open(), nullptr) << Complaints();
  ASSERT_TRUE(DriveAWhile());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only this case's hint is still to come.
    for (FirstHint h : kAllHints) {
      if (h != c.hint) {
        FirstHints::SetDone(*GF::Setting, h);
      } else {
        GF::Setting->RemoveSetting(FirstHints::Key(h));
      }
    }
    player->SetPlayerLV(1);
    player->InitFrags(0);
    player->SetStoneWorth(0);
    Run(0.1f);
    game::HudHints& hints = *hud->Hints();
    EXPECT_FALSE(hints.Current().has_value()) << "nothing matters yet";

    c.matter(*player);
    Run(0.1f);
    EXPECT_EQ(hints.Current(), c.hint);
    ASSERT_TRUE(hints.banner->ActiveSelf());
    EXPECT_EQ(hints.bannerText->GetText(), game::UIText(game::HudHints::TextKey(c.hint)));
    ExpectClearOfVehicle(*hints.banner);
    EXPECT_FALSE(FirstHints::IsDone(*GF::Setting, c.hint));

    c.act(*player);
    Run(0.1f);
    EXPECT_FALSE(hints.Current().has_value());
    EXPECT_FALSE(hints.banner->ActiveSelf());
    EXPECT_TRUE(FirstHints::IsDone(*GF::Setting, c.hint));
    c.matter(*player);
    Run(0.1f);
    EXPECT_FALSE(hints.Current().has_value()) << "once per player";
  }
}

TEST_F(Hints, AHintThatStopsMatteringBeforeItsActionGoesUnstored) {
  ASSERT_NE(Open(), nullptr) << Complaints();
  ASSERT_TRUE(DriveAWhile());
  for (FirstHint h : {FirstHint::Sell, FirstHint::Rival}) FirstHints::SetDone(*GF::Setting, h);
  player->SetPlayerLV(1);
  player->SetStoneWorth(1000);
  Run(0.1f);
  ASSERT_EQ(hud->Hints()->Current(), FirstHint::Upgrade);
  player->SetStoneWorth(0);  // shot off, not spent
  Run(0.1f);
  EXPECT_FALSE(hud->Hints()->Current().has_value());
  EXPECT_FALSE(FirstHints::IsDone(*GF::Setting, FirstHint::Upgrade));
  player->SetStoneWorth(1000);
  Run(0.1f);
  EXPECT_EQ(hud->Hints()->Current(), FirstHint::Upgrade) << "it matters again";
}

TEST_F(Hints, HintsKeepClearOfTheVehicleWhereverItIsOnTheScreen) {
  struct Case {
    float vehicleY, preferred, other, expected;
  };
  const Case cases[] = {
      {0.5f, 0.3f, 0.7f, 0.3f},   // vehicle in the middle: the preferred place is clear
      {0.35f, 0.3f, 0.7f, 0.7f},  // vehicle low: the hint goes up
      {0.7f, 0.74f, 0.26f, 0.26f},
      {0.2f, 0.74f, 0.26f, 0.74f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(game::HudHints::ClearOf(c.vehicleY, c.preferred, c.other), c.expected) << c.vehicleY;
  }
}

TEST_F(Hints, EdgeArrowsSitAtTheScreensEdgeTowardsThePointAndKeepOffTheTopBar) {
  game::OffscreenMarkers markers;
  markers.sideMargin = 0.1f;
  markers.topMargin = 0.2f;
  markers.bottomMargin = 0.05f;
  const eng::Vec2 screen(1000.0f, 2000.0f);
  struct Case {
    eng::Vec2 viewport;
    eng::Vec2 at;
    float degrees;
  };
  const Case cases[] = {
      {{3.0f, 0.5f}, {0.9f, 0.5f}, 0.0f},      // far right
      {{-1.0f, 0.5f}, {0.1f, 0.5f}, 180.0f},   // far left
      {{0.5f, 4.0f}, {0.5f, 0.8f}, 90.0f},     // ahead, above: below the top bar's margin
      {{0.5f, -2.0f}, {0.5f, 0.05f}, -90.0f},  // behind, below
      {{1.5f, 1.5f}, {0.9f, 0.9f}, 63.4349f},  // up-right in pixels is steeper than 45 degrees
  };
  for (const Case& c : cases) {
    float angle = 0.0f;
    const eng::Vec2 at = markers.EdgePoint(c.viewport, screen, angle);
    SCOPED_TRACE(testing::Message() << c.viewport.x << "," << c.viewport.y);
    EXPECT_NEAR(glm::degrees(angle), c.degrees, 0.01f);
    if (c.degrees == 63.4349f) {
      // The side it meets first: the top margin at y 0.8 before the side margin.
      EXPECT_NEAR(at.y, 0.8f, 1e-4f);
      EXPECT_LT(at.x, 0.9f);
    } else {
      EXPECT_NEAR(at.x, c.at.x, 1e-4f);
      EXPECT_NEAR(at.y, c.at.y, 1e-4f);
    }
  }
}

TEST_F(Hints, ARivalOutOfViewGetsAnArrowAndTheCountSaysHowManyAreLeft) {
  ASSERT_NE(Open(), nullptr) << Complaints();
  game::OffscreenMarkers& markers = *hud->Markers();
  const std::vector<game::PlayerEntity*> rivals = game::RivalsInPlay();
  ASSERT_EQ(rivals.size(), 1u) << "level 1 has one rival";
  Run(0.1f);
  EXPECT_EQ(markers.rivalsLeftText->GetText(), "Rivals left: 1");
  EXPECT_TRUE(markers.rivalsLeftText->GetNode().ActiveInHierarchy());
  for (size_t i = 1; i < markers.rivalArrows.size(); ++i) {
    EXPECT_FALSE(markers.rivalArrows[i]->ActiveSelf()) << "one arrow per rival";
  }

  // Far off to the player's right: its arrow stands at the right edge, pointing right.
  eng::Node& rival = rivals[0]->GetNode();
  rivals[0]->SetSteerable(false);
  rival.SetPosition(player->GetNode().Position() + eng::Vec3(80.0f, 0.0f, 0.0f));
  Run(0.05f);
  ASSERT_FALSE(rivals[0]->Destroyed());
  eng::Node& arrow = *markers.rivalArrows[0];
  ASSERT_TRUE(arrow.ActiveSelf());
  EXPECT_NEAR(eng::RectTransform::Of(arrow)->AnchorMin().x, 1.0f - markers.sideMargin, 1e-3f);

  // A full carriage with the sell point out of view gets the sell arrow too.
  auto sellPoints = game::LevelEntity::Instance()->GetNode().GetComponentsInChildren<game::SellPoint>();
  ASSERT_FALSE(sellPoints.empty());
  for (game::SellPoint* p : sellPoints) {
    p->GetNode().SetPosition(player->GetNode().Position() + eng::Vec3(0.0f, 0.0f, -80.0f));
  }
  Run(0.05f);
  EXPECT_FALSE(markers.sellArrow->ActiveSelf()) << "the carriage is not full yet";
  player->InitFrags(25 * game::OffscreenMarkers::kFullCarriageLayers);
  Run(0.05f);
  ASSERT_TRUE(markers.sellArrow->ActiveSelf());
  EXPECT_NEAR(eng::RectTransform::Of(*markers.sellArrow)->AnchorMin().y, markers.bottomMargin, 1e-3f)
      << "behind the vehicle: at the bottom edge";

  // Destroyed, the rival leaves the count and its arrow goes.
  rivals[0]->SetDestroyed(true);
  Run(0.05f);
  EXPECT_EQ(markers.rivalsLeftText->GetText(), "Rivals left: 0");
  EXPECT_FALSE(arrow.ActiveSelf());
}

}  // namespace
