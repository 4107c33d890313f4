// The shop's purchases over the real settings store: paying, owning, choosing, the waiting head start
// and the spent counter, across a restart of the store, and what damaged stored values read as.
#include "game/progress/shop.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "framework/setting/setting_manager.h"
#include "game/progress/user_data_component.h"
#include "support/progress_services.h"
#include "support/temp_folder.h"

namespace {

using game::Shop;
using game::ShopResult;

class ShopTest : public ::testing::Test {
 protected:
  void SetUp() override { Restart(); }
  // The game's data as a new run finds it: the store is closed (saving it) and opened again.
  void Restart() {
    // The old store has to be closed before the same file is opened again. Assigning directly
    // would open the second store while the first still held the file.
    services_.reset();
    services_ = std::make_unique<testing_support::ProgressServices>(folder_.PathOf("settings.db"));
    ASSERT_TRUE(services_->Opened());
  }
  // Restart replaces the services, so tests go through these accessors each time instead of
  // keeping a reference across a restart.
  game::UserDataComponent& UserData() { return services_->UserData(); }
  fw::SettingManager& Settings() { return services_->Settings(); }

  // Declared before the services, so it outlives the store whose file lies in it.
  testing_support::TempFolder folder_;
  std::unique_ptr<testing_support::ProgressServices> services_;
};

TEST_F(ShopTest, BuyingPaysWhatTheBalanceAllowsAndNothingMore) {
  enum class Good { Lime, HeadStart, Unknown };
  struct Case {
    const char* name;
    int money;
    Good good;
    ShopResult result;
    int moneyAfter;
  };
  // Lime costs 120 and the head start 60, so 120 and 119 coins sit on either side of the first
  // price, and 59 is one short of the second.
  const Case cases[] = {
      {"paint with exactly its price", 120, Good::Lime, ShopResult::Done, 0},
      {"paint with one coin short", 119, Good::Lime, ShopResult::NotEnoughMoney, 119},
      {"paint with no money", 0, Good::Lime, ShopResult::NotEnoughMoney, 0},
      {"head start with change left", 100, Good::HeadStart, ShopResult::Done, 40},
      {"head start one coin short", 59, Good::HeadStart, ShopResult::NotEnoughMoney, 59},
      {"a paint the catalogue lacks", 1000, Good::Unknown, ShopResult::Unknown, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Wipes the ownership, the waiting head start and the spent counter of the previous row. It
    // has to come before SetMONEY, because the balance lives in the same store.
    Settings().RemoveAllSettings();
    UserData().SetMONEY(c.money);
    // Gold stands for a paint that is not in the catalogue; it is refused without a charge even
    // with 1000 coins at hand.
    const ShopResult result =
        c.good == Good::HeadStart ? Shop::BuyHeadStart() : Shop::BuyPaint(c.good == Good::Lime ? "Lime" : "Gold");
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(UserData().MONEY(), c.moneyAfter);
    const bool bought = c.result == ShopResult::Done;
    // A purchase adds exactly what left the balance, 120 for Lime, and a refused one adds 0.
    EXPECT_EQ(Shop::Spent(), c.money - c.moneyAfter);
    if (c.good == Good::Lime) {
      EXPECT_EQ(Shop::IsOwned(*game::ShopGoods::FindPaint("Lime")), bought);
      EXPECT_EQ(Shop::ChosenPaint().id, bought ? "Lime" : game::ShopGoods::kFactoryPaintId);
    }
    if (c.good == Good::HeadStart) {
      EXPECT_EQ(Shop::HeadStartPending(), bought);
    }
  }
}

TEST_F(ShopTest, AnOwnedPaintIsChosenAgainForFreeAndAGoodIsNotSoldTwice) {
  UserData().SetMONEY(1000);
  ASSERT_EQ(Shop::BuyPaint("Lime"), ShopResult::Done);
  ASSERT_EQ(Shop::BuyPaint("Candy"), ShopResult::Done);
  EXPECT_EQ(Shop::ChosenPaint().id, "Candy") << "a bought paint is put on at once";
  const int money = UserData().MONEY();
  EXPECT_EQ(money, 1000 - 120 - 200);

  EXPECT_EQ(Shop::SelectPaint("Lime"), ShopResult::Done);
  EXPECT_EQ(Shop::ChosenPaint().id, "Lime");
  EXPECT_EQ(Shop::SelectPaint(game::ShopGoods::kFactoryPaintId), ShopResult::Done);
  EXPECT_EQ(Shop::ChosenPaint().id, game::ShopGoods::kFactoryPaintId);
  EXPECT_EQ(Shop::BuyPaint("Lime"), ShopResult::AlreadyOwned);
  // Frost is in the catalogue but was not bought, so the answer is NotOwned and the choice stays
  // as it was.
  EXPECT_EQ(Shop::SelectPaint("Frost"), ShopResult::NotOwned);
  EXPECT_EQ(Shop::ChosenPaint().id, game::ShopGoods::kFactoryPaintId);
  EXPECT_EQ(UserData().MONEY(), money) << "choosing costs nothing";

  ASSERT_EQ(Shop::BuyHeadStart(), ShopResult::Done);
  EXPECT_EQ(Shop::BuyHeadStart(), ShopResult::AlreadyOwned) << "one head start waits at a time";
  EXPECT_EQ(UserData().MONEY(), money - game::ShopGoods::kHeadStartPrice);
  EXPECT_TRUE(Shop::ConsumeHeadStart());
  EXPECT_FALSE(Shop::ConsumeHeadStart()) << "taken once";
  // Two paints and one head start make 120 + 200 + 60 = 380. Choosing paints again and the refused
  // purchases add nothing.
  EXPECT_EQ(Shop::Spent(), 1000 - UserData().MONEY());
}

TEST_F(ShopTest, PurchasesOutliveARestartOfTheStore) {
  UserData().SetMONEY(500);
  ASSERT_EQ(Shop::BuyPaint("Frost"), ShopResult::Done);
  ASSERT_EQ(Shop::BuyHeadStart(), ShopResult::Done);
  Restart();
  EXPECT_EQ(UserData().MONEY(), 500 - 300 - 60);
  EXPECT_EQ(Shop::ChosenPaint().id, "Frost");
  EXPECT_TRUE(Shop::IsOwned(*game::ShopGoods::FindPaint("Frost")));
  EXPECT_FALSE(Shop::IsOwned(*game::ShopGoods::FindPaint("Lime")));
  EXPECT_TRUE(Shop::HeadStartPending());
  EXPECT_EQ(Shop::Spent(), 360);

  ASSERT_TRUE(Shop::ConsumeHeadStart());
  // The second restart shows that taking the head start is stored as well, not just remembered by
  // the running game.
  Restart();
  EXPECT_FALSE(Shop::HeadStartPending()) << "a used head start does not come back";
}

TEST_F(ShopTest, DamagedStoredValuesReadAsTheSafeOnes) {
  // The owned value is a comma-separated list of ids. The chosen id counts only if it is in that
  // list and in the catalogue; otherwise the factory paint is read.
  struct Case {
    const char* owned;
    const char* chosen;
    const char* reads;
  };
  const Case cases[] = {
      {"", "Lime", "Factory"},            // chosen but never bought
      {"Lime", "Gold", "Factory"},        // a paint the catalogue lacks
      {",,Nope,Lime,,", "Lime", "Lime"},  // stray commas and unknown ids beside a real one
      {"Lim", "Lim", "Factory"},          // a prefix of an id is not that id
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.owned) + " / " + c.chosen);
    // Both keys are written in every round, so nothing of the previous row remains.
    Settings().SetString(Shop::kPaintOwnedKey, c.owned);
    Settings().SetString(Shop::kPaintKey, c.chosen);
    EXPECT_EQ(Shop::ChosenPaint().id, c.reads);
  }

  Settings().SetInt(Shop::kSpentKey, -5);
  EXPECT_EQ(Shop::Spent(), 0);
  // The counter stops at the top instead of wrapping to a negative total.
  Settings().SetInt(Shop::kSpentKey, INT_MAX - 10);
  Settings().SetString(Shop::kPaintOwnedKey, "");
  UserData().SetMONEY(INT_MAX);
  // Candy costs 200 and the counter is 10 below the top, so the sum would pass INT_MAX by 190 and
  // is held there. The balance still drops by the full price.
  ASSERT_EQ(Shop::BuyPaint("Candy"), ShopResult::Done);
  EXPECT_EQ(Shop::Spent(), INT_MAX);
  EXPECT_EQ(UserData().MONEY(), INT_MAX - 200);

  // A damaged negative balance reads as 0 and buys nothing.
  Settings().SetInt("UserData.MONEY", -40);
  EXPECT_EQ(Shop::BuyHeadStart(), ShopResult::NotEnoughMoney);
  // Reads the raw setting, because the balance seen through the user data would be 0 and could not
  // show whether the stored value was touched.
  EXPECT_EQ(Settings().GetInt("UserData.MONEY"), -40) << "a refused purchase writes nothing";
}

}  // namespace
