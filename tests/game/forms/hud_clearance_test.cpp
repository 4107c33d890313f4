// What the level draws over the HUD keeps off its buttons and badges: the edge arrows slide along
// their edge past the Upgrade button and the top bar's pieces, and a hit's "-N" stays under the top bar
// while it still rises above the vehicle where there is room.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_mesh.h"
#include "forms_fixture.h"
#include "framework/entity/entity.h"
#include "framework/entity/entity_manager.h"
#include "framework/setting/setting_manager.h"
#include "game/data/utility_ext_path.h"
#include "game/entities/loss_text.h"
#include "game/entities/screen_box.h"
#include "game/progress/first_hints.h"
#include "game/progress/user_data_component.h"
#include "game/ui/game_ui_form.h"
#include "game/ui/hud_hints.h"
#include "game/ui/hud_screen.h"
#include "game/ui/offscreen_markers.h"
#include "game/vehicles/player_entity.h"
#include "game/world/level_entity.h"

namespace {

using game::GF;
using game::ScreenBox;

constexpr const char* kHudRects[] = {"TopBar/OrePill", "TopBar/LevelBar", "TopBar/SettingButton", "TopBar/RivalsLeft",
                                     "UpgradeButton",  "Hints/Drive",     "Hints/Banner"};

class HudClearance : public forms_test::FormsFixture {
 protected:
  // Level 1 for a fresh player (the drive hint to come) with the HUD open; its one rival held still.
  bool Open() {
    player = StartLevel();
    if (!player) return false;
    for (game::FirstHint h :
         {game::FirstHint::Drive, game::FirstHint::Sell, game::FirstHint::Upgrade, game::FirstHint::Rival}) {
      GF::Setting->RemoveSetting(game::FirstHints::Key(h));
    }
    GF::UserData->SetGAME_LEVEL(1);
    hud = Show<game::GameUIForm>(game::UIViews::GameUIForm);
    const std::vector<game::PlayerEntity*> rivals = game::RivalsInPlay();
    if (!hud || !hud->Markers() || rivals.empty()) return false;
    rival = rivals[0];
    rival->SetSteerable(false);
    Run(0.1f);
    return true;
  }
  ScreenBox BoxOf(const char* path) {
    eng::Node* node = hud->GetNode().Find(path);
    ScreenBox box;
    EXPECT_TRUE(node && game::ScreenBoxOf(*eng::RectTransform::Of(*node), box)) << path;
    return box;
  }
  // The shown HUD rect a box covers, or empty.
  std::string Covered(const ScreenBox& box) {
    for (const char* path : kHudRects) {
      const eng::Node* node = hud->GetNode().Find(path);
      if (node && node->ActiveInHierarchy() && BoxOf(path).Overlaps(box)) return path;
    }
    return {};
  }
  // The ground point at the rival's height under a screen point.
  eng::Vec3 GroundAt(const eng::Vec2& viewport) const {
    const eng::Ray ray = eng::Camera::Main(*world)->ViewportPointToRay(viewport);
    const float height = rival->GetNode().Position().y;
    return ray.origin + ray.direction * ((height - ray.origin.y) / ray.direction.y);
  }

  game::PlayerEntity* player = nullptr;
  game::PlayerEntity* rival = nullptr;
  game::GameUIForm* hud = nullptr;
};

TEST_F(HudClearance, EdgeArrowsKeepOffTheHudsButtonsAndBadgesAllRoundTheScreen) {
  ASSERT_TRUE(Open()) << Complaints();
  game::LevelEntity::Instance()->StartGame();
  Run(0.1f);
  ASSERT_TRUE(hud->Hints()->driveHint->ActiveInHierarchy()) << "the first level's drive hint shows";
  game::OffscreenMarkers& markers = *hud->Markers();
  eng::Node& arrow = *markers.rivalArrows[0];
  // Every bearing round the vehicle, far out: the arrow's badge and tip against the HUD's rects.
  int shown = 0;
  for (int degrees = 0; degrees < 360; degrees += 5) {
    SCOPED_TRACE(testing::Message() << "bearing " << degrees);
    const float a = glm::radians(static_cast<float>(degrees));
    rival->GetNode().SetPosition(player->GetNode().Position() + eng::Vec3(std::cos(a), 0.0f, std::sin(a)) * 60.0f);
    Frame();
    Frame();
    ASSERT_FALSE(rival->Destroyed());
    if (!arrow.ActiveSelf()) continue;
    ++shown;
    for (const char* part : {"Badge", "Tip"}) {
      ScreenBox box;
      ASSERT_TRUE(game::ScreenBoxOf(*eng::RectTransform::Of(*arrow.Find(part)), box));
      EXPECT_EQ(Covered(box), "") << part << " at " << box.min.x << "," << box.min.y;
      EXPECT_GE(box.min.x, 0.0f) << part;
      EXPECT_LE(box.max.x, 1.0f) << part;
    }
  }
  EXPECT_GT(shown, 60) << "out of view at almost every bearing";
}

TEST_F(HudClearance, ALossTextStaysUnderTheTopBarAndAboveTheVehicleWhereThereIsRoom) {
  struct Case {
    float vehicleY;  // the vehicle's screen height
    bool roomAbove;  // the text fits between the vehicle and the bar
  };
  const Case cases[] = {{0.5f, true}, {0.68f, true}, {0.76f, true}, {0.9f, false}};
  ASSERT_TRUE(Open()) << Complaints();
  const std::string path = game::UtilityExt::Path::GetEntityPath(game::LossText::kPfb);
  const ScreenBox bar = BoxOf("TopBar");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "vehicle at " << c.vehicleY);
    rival->GetNode().SetPosition(GroundAt(eng::Vec2(0.5f, c.vehicleY)));
    Frame();
    rival->ShowHit(7);
    // At the top of its rise, before it fades.
    Run(game::LossText::kSeconds + 0.05f);
    const std::vector<fw::Entity*> texts = GF::Entity->GetEntities(path);
    ASSERT_EQ(texts.size(), 1u);
    eng::Node& text = texts[0]->GetNode();
    const eng::Camera& camera = *eng::Camera::Main(*world);
    const float half = text.GetComponent<eng::TextMesh>()->WorldSize().y * 0.5f;
    const float top = camera.WorldToViewportPoint(text.Position() + camera.GetNode().Up() * half).y;
    const float bottom = camera.WorldToViewportPoint(text.Position() - camera.GetNode().Up() * half).y;
    EXPECT_LE(top, bar.min.y + 1e-3f) << "under the top bar, off the level badge";
    eng::Vec2 vehicle;
    bool behind = false;
    ASSERT_TRUE(game::ViewportPointOf(*world, rival->GetNode().Position(), vehicle, behind));
    if (c.roomAbove) {
      EXPECT_GT(bottom, vehicle.y) << "above the vehicle";
    }
    Run(0.5f);
    EXPECT_TRUE(GF::Entity->GetEntities(path).empty()) << "faded and gone";
  }
}

}  // namespace
