// The shop on its shipped template over the real start scene: goods bought through the confirm
// dialog, a short balance told in a toast, owned paints chosen for free, the head start taken by the
// level that starts next, and the paint on the player's vehicle (not on the rivals'). The look test
// saves the shop, its dialog and the painted vehicle in play under ORE_TEST_SHOTS (the forms' look
// tests hold the shop at the tall size too).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/node.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "forms_fixture.h"
#include "framework/setting/setting_manager.h"
#include "game/core/fsm_extension.h"
#include "game/entities/entity_extension.h"
#include "game/procedures/game_procedure.h"
#include "game/progress/shop.h"
#include "game/progress/user_data_component.h"
#include "game/ui/common_dialog.h"
#include "game/ui/menu_ui_form.h"
#include "game/ui/shop_ui_form.h"
#include "game/ui/toast_tips.h"
#include "game/vehicles/player_entity.h"
#include "game/world/level_entity.h"
#include "support/offscreen_gl.h"
#include "support/pixel_readback.h"
#include "support/pump_until.h"

namespace {

using game::GF;
using game::Shop;
using game::ShopGoods;
using game::UIViews;

class ShopForm : public forms_test::FormsFixture {
 protected:
  template <typename T>
  static T* Open(UIViews view) {
    fw::UIForm* form = GF::UI->GetUIForm(game::UIExtension::GetUIFormAssetName(view));
    return form ? dynamic_cast<T*>(form->Logic()) : nullptr;
  }
  // The shop as a player opens it: the menu's shop button.
  game::ShopUIForm* OpenShop() {
    auto* menu = Open<game::MenuUIForm>(UIViews::MenuUIForm);
    if (!menu) return nullptr;
    menu->ClickUIButton("SHOP");
    testing_support::PumpUntil([&] {
      Frame();
      auto* shop = Open<game::ShopUIForm>(UIViews::ShopUIForm);
      return shop && shop->Interactable();
    });
    return Open<game::ShopUIForm>(UIViews::ShopUIForm);
  }
  static eng::Node* Row(game::ShopUIForm& shop, const std::string& name) {
    return shop.GetNode().Find("Panel/" + name);
  }
  static std::string Label(game::ShopUIForm& shop, const std::string& row) {
    eng::Node* button = Row(shop, row)->Find("Button");
    return button->GetComponentInChildren<eng::Text>(true)->GetText();
  }
  static bool Live(game::ShopUIForm& shop, const std::string& row) {
    return Row(shop, row)->Find("Button")->GetComponent<eng::Button>()->Interactable();
  }
  // A tap on a row's button, then frames for what it opens.
  void Tap(game::ShopUIForm& shop, const std::string& row) {
    Row(shop, row)->Find("Button")->GetComponent<eng::Button>()->OnClick().Invoke();
    Run(0.5f);
  }
  // The open confirm dialog's button: 0 cancels, 1 buys.
  void Answer(int button) {
    auto* dialog = Open<game::CommonDialog>(UIViews::CommonDialog);
    ASSERT_NE(dialog, nullptr);
    dialog->buttons[button]->OnClick().Invoke();
    Run(0.5f);
  }
  // The colour of a skin's bed wall, a livery part, as drawn.
  static eng::Color WallColor(game::PlayerEntity& vehicle, const std::string& skin) {
    eng::Node* wall = vehicle.GetNode().Find("Skins/" + skin + "/Body/BedWallL");
    return wall->GetComponent<eng::Renderer>()->SharedMaterial()->GetColor();
  }
  game::LevelEntity* ShownLevel() {
    testing_support::PumpUntil([&] {
      Frame();
      game::LevelEntity* level = game::LevelEntity::Instance();
      return level && level->IsAllReady() && level->Player();
    });
    Run(0.2f);
    return game::LevelEntity::Instance();
  }
  // The menu's submit key, as a player starts the level; true once the level runs.
  bool StartShownLevel() {
    world->GetInput().PressSubmit();
    Frame();
    world->GetInput().BeginFrame();
    return testing_support::PumpUntil([&] {
      Frame();
      auto* now = game::FsmExtension::GetCurrentProcedure(*GF::Fsm);
      game::LevelEntity* level = game::LevelEntity::Instance();
      return dynamic_cast<game::GameProcedure*>(now) && level && level->Player() && level->Player()->Steerable();
    });
  }
};

TEST_F(ShopForm, SellsThroughTheConfirmDialogAndTellsAShortBalance) {
  ASSERT_TRUE(StartGame()) << Complaints();
  GF::UserData->SetMONEY(150);
  game::ShopUIForm* shop = OpenShop();
  ASSERT_NE(shop, nullptr) << Complaints();
  EXPECT_EQ(Label(*shop, "Paint0"), "In use");
  EXPECT_FALSE(Live(*shop, "Paint0"));
  EXPECT_EQ(Label(*shop, "Paint1"), "120");
  EXPECT_EQ(Label(*shop, "Paint3"), "300");
  EXPECT_EQ(Label(*shop, "HeadStart"), "60");
  EXPECT_EQ(shop->moneyText->GetText(), "150");

  // Too dear: a toast says so, no dialog, nothing paid.
  Tap(*shop, "Paint3");
  EXPECT_EQ(Open<game::CommonDialog>(UIViews::CommonDialog), nullptr);
  auto* toast = Open<game::ToastTips>(UIViews::ToastTips);
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->ToastText()->GetText(), "Not enough coins.");
  EXPECT_EQ(GF::UserData->MONEY(), 150);

  // The dialog names the good and its price; cancelling buys nothing.
  Tap(*shop, "Paint1");
  auto* dialog = Open<game::CommonDialog>(UIViews::CommonDialog);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->title->GetText(), "Lime green");
  EXPECT_NE(dialog->content->GetText().find("120"), std::string::npos) << dialog->content->GetText();
  EXPECT_NE(dialog->content->GetText().find("Lime green"), std::string::npos);
  Answer(0);
  EXPECT_EQ(GF::UserData->MONEY(), 150);
  EXPECT_EQ(Shop::ChosenPaint().id, ShopGoods::kFactoryPaintId);

  Tap(*shop, "Paint1");
  Answer(1);
  EXPECT_EQ(GF::UserData->MONEY(), 30);
  EXPECT_EQ(Shop::Spent(), 120);
  EXPECT_EQ(Shop::ChosenPaint().id, "Lime");
  EXPECT_EQ(shop->moneyText->GetText(), "30");
  EXPECT_EQ(Label(*shop, "Paint1"), "In use");
  EXPECT_EQ(Label(*shop, "Paint0"), "Use");

  // Owned paints are chosen again with no dialog and no charge.
  Tap(*shop, "Paint0");
  EXPECT_EQ(Open<game::CommonDialog>(UIViews::CommonDialog), nullptr);
  EXPECT_EQ(Shop::ChosenPaint().id, ShopGoods::kFactoryPaintId);
  Tap(*shop, "Paint1");
  EXPECT_EQ(Shop::ChosenPaint().id, "Lime");
  EXPECT_EQ(GF::UserData->MONEY(), 30);
}

TEST_F(ShopForm, TheHeadStartIsTakenByTheLevelThatStartsNext) {
  ASSERT_TRUE(StartGame()) << Complaints();
  GF::UserData->SetMONEY(100);
  game::ShopUIForm* shop = OpenShop();
  ASSERT_NE(shop, nullptr) << Complaints();
  Tap(*shop, "HeadStart");
  Answer(1);
  EXPECT_TRUE(Shop::HeadStartPending());
  EXPECT_EQ(Label(*shop, "HeadStart"), "Ready");
  EXPECT_FALSE(Live(*shop, "HeadStart")) << "one waits at a time";
  EXPECT_EQ(GF::UserData->MONEY(), 40);
  shop->OnClickClose();
  Run(0.5f);

  game::LevelEntity* level = ShownLevel();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->Player()->PlayerLV(), 1) << "the menu's level view is not the start";
  EXPECT_TRUE(Shop::HeadStartPending());
  ASSERT_TRUE(StartShownLevel()) << Complaints();
  EXPECT_EQ(level->Player()->PlayerLV(), 2);
  EXPECT_FALSE(Shop::HeadStartPending());
}

TEST_F(ShopForm, ThePaintGoesOnThePlayersVehicleInEverySkinAndNeverOnARival) {
  ASSERT_TRUE(StartGame()) << Complaints();
  game::LevelEntity* level = ShownLevel();
  ASSERT_NE(level, nullptr);
  game::PlayerEntity* player = level->Player();
  const eng::Color livery = WallColor(*player, "Skin_Buggy");

  GF::UserData->SetMONEY(500);
  game::ShopUIForm* shop = OpenShop();
  ASSERT_NE(shop, nullptr) << Complaints();
  Tap(*shop, "Paint2");
  Answer(1);
  const eng::Color candy = ShopGoods::FindPaint("Candy")->color;
  EXPECT_EQ(WallColor(*player, "Skin_Buggy"), candy) << "the menu's level view shows the new paint at once";
  EXPECT_EQ(WallColor(*player, "Skin_Crusher"), candy) << "and it stays on through upgrades";

  int rivals = 0;
  for (int id : level->PlayersIdList()) {
    auto* vehicle = game::EntityExtension::LogicAs<game::PlayerEntity>(*GF::Entity, id);
    if (!vehicle || vehicle->IsLocalPlayer()) continue;
    ++rivals;
    EXPECT_EQ(WallColor(*vehicle, "Skin_Buggy"), livery);
  }
  EXPECT_GT(rivals, 0);

  Tap(*shop, "Paint0");
  EXPECT_EQ(WallColor(*player, "Skin_Buggy"), livery) << "the factory paint brings the livery back";
}

struct LookCase {
  const char* language;
  int width, height;
};

class ShopLook : public ShopForm, public ::testing::WithParamInterface<LookCase> {
 protected:
  void SetUp() override {
    const testing_support::OffscreenGl& gl = testing_support::SharedOffscreenGl(1080, 2340);
    ASSERT_TRUE(gl.Ok()) << gl.Error();
  }
  std::string Shot(const std::string& what) {
    const LookCase& c = GetParam();
    Run(0.7f);
    const testing_support::Pixels px = testing_support::ReadWindow(c.width, c.height);
    EXPECT_EQ(px.width, c.width);
    return testing_support::SaveShot(
        px, "shop_" + what + "_" + c.language + "_" + std::to_string(c.width) + "x" + std::to_string(c.height));
  }
};

TEST_P(ShopLook, ShopDialogAndPaintedVehicle) {
  const LookCase& c = GetParam();
  eng::RenderSystem::Of(*world);
  ASSERT_TRUE(StartGame(c.width, c.height)) << Complaints();
  ASSERT_TRUE(UseDictionary(c.language));
  ASSERT_NE(ShownLevel(), nullptr);
  GF::UserData->SetMONEY(250);
  GF::Setting->SetString(Shop::kPaintOwnedKey, "Lime");
  game::ShopUIForm* shop = OpenShop();
  ASSERT_NE(shop, nullptr) << Complaints();
  Shot("goods");
  Tap(*shop, "Paint2");
  ASSERT_NE(Open<game::CommonDialog>(UIViews::CommonDialog), nullptr);
  Shot("confirm");
  Answer(1);
  shop->OnClickClose();
  Run(0.5f);
  ASSERT_TRUE(StartShownLevel()) << Complaints();
  Run(1.0f);
  Shot("painted_vehicle");

  // The paint is on screen: pink pixels somewhere in the middle of the picture, where the camera
  // holds the vehicle.
  const testing_support::Pixels px = testing_support::ReadWindow(c.width, c.height);
  const int pink =
      px.Count(0, 0, c.width, c.height, [](int r, int g, int b) { return r > 150 && g < 110 && b > 90 && r > b; });
  EXPECT_GT(pink, c.width * c.height / 2000);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShopLook,
                         ::testing::Values(LookCase{"English", 540, 960}, LookCase{"ChineseSimplified", 540, 960}),
                         [](const ::testing::TestParamInfo<LookCase>& p) {
                           return std::string(p.param.language) + "_" + std::to_string(p.param.width) + "x" +
                                  std::to_string(p.param.height);
                         });

}  // namespace
