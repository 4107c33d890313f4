// Toasts, tips and the flying-coin reward.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/text.h"
#include "framework/ui_form/ui_form.h"
#include "framework/ui_form/ui_form_events.h"
#include "game/ui/reward_coin_effect.h"
#include "ui_base_fixture.h"

namespace ui_base_test {
namespace {

using game::UIExtension;
using game::UIViews;
using Toasts = UIBaseFixture;

TEST_F(Toasts, AnEmptyToastOpensNothing) {
  UIExtension::ShowToast(ui_, "");
  // No frame has run yet, so a requested toast would still be in the loading list.
  EXPECT_TRUE(ui_.GetAllLoadingUIFormSerialIds().empty());
}

TEST_F(Toasts, AToastShowsItsTextAndClosesAfterItsDurationOfRealTime) {
  world_.GetTime().SetTimeScale(0.0f);  // the game is paused; the toast still goes
  UIExtension::ShowToast(ui_, "Saved", 1.0f);
  Run(0.06f);
  ASSERT_TRUE(UIExtension::HasUIForm(ui_, UIViews::ToastTips));
  fw::UIForm* form = ui_.GetUIForm(UIExtension::GetUIFormAssetName(UIViews::ToastTips));
  auto* toast = dynamic_cast<game::ToastTips*>(form->Logic());
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->ToastText()->GetText(), "Saved");
  EXPECT_FLOAT_EQ(toast->Duration(), 1.0f);
  EXPECT_TRUE(toast->ToastElement()->Enabled());
  // This run ends about 0.96 s after the request, just short of the 1.0 s duration. The next one
  // ends near 1.36 s, past duration and fade together.
  Run(0.9f);
  EXPECT_TRUE(ui_.HasUIForm(form->SerialId()));
  Run(0.4f);  // the duration, then the 0.2 s close fade
  EXPECT_FALSE(UIExtension::HasUIForm(ui_, UIViews::ToastTips));
}

TEST_F(Toasts, DurationIsTakenWhenGivenAndKeptWhenAbsent) {
  struct Case {
    std::optional<float> duration;
    float expected;
  };
  // The order matters: the second case gives no duration and expects the 3.0 that the first left
  // on the reused instance, and the third replaces it with 1.5.
  const Case cases[] = {{3.0f, 3.0f}, {std::nullopt, 3.0f}, {1.5f, 1.5f}};
  for (const Case& c : cases) {
    auto parms = game::NewUIParms();
    parms->Set(game::UIParmKey::content, std::string("hi"));
    if (c.duration.has_value()) parms->Set(game::UIParmKey::duration, *c.duration);
    const int id = UIExtension::ShowUIForm(ui_, UIViews::ToastTips, parms);
    Frame();
    Frame();
    ASSERT_TRUE(ui_.HasUIForm(id));
    auto* toast = dynamic_cast<game::ToastTips*>(ui_.GetUIForm(id)->Logic());
    EXPECT_FLOAT_EQ(toast->Duration(), c.expected);
    ui_.CloseUIForm(id);  // the same instance serves the next case
  }
}

TEST_F(Toasts, AToastWithoutContentClosesInTheFrameItOpens) {
  std::vector<int> closed;
  fw::EventSubscription closes = events_.Subscribe<fw::CloseUIFormCompleteEventArgs>(
      [&closed](fw::CloseUIFormCompleteEventArgs& e) { closed.push_back(e.SerialId()); });
  const int id = UIExtension::ShowUIForm(ui_, UIViews::ToastTips);
  // Five frames cover loading, opening and closing. Each ends with the event bus, so the close
  // event has been delivered when it is checked.
  Run(0.1f);
  EXPECT_FALSE(ui_.HasUIForm(id));
  EXPECT_EQ(closed, (std::vector<int>{id}));
}

TEST_F(Toasts, TipsOpenTheTipsViewWithTitleAndContent) {
  UIExtension::ShowTips(ui_, "Title", "Body");
  Run(0.06f);
  fw::UIForm* form = ui_.GetUIForm(UIExtension::GetUIFormAssetName(UIViews::TipsDialog));
  ASSERT_NE(form, nullptr);
  // The fixture's template puts a PlainForm in this view, so the parameters can be read back as
  // they arrived.
  auto* tips = dynamic_cast<PlainForm*>(form->Logic());
  EXPECT_EQ(tips->Parms().Get(game::UIParmKey::title), "Title");
  EXPECT_EQ(tips->Parms().Get(game::UIParmKey::content), "Body");
}

// Coins are plain nodes here, shown on the next frame like entities are; with `pooled` every show
// reuses one node, as the entity manager reuses a hidden instance.
class RewardTest : public UIBaseFixture {
 protected:
  // Here show queues the callback and hide just records the id, so a test chooses when a coin
  // appears and can still read its position after the effect has hidden it.
  RewardTest() {
    spawner.show = [this](const eng::Vec3& position, std::function<void(int, eng::Node&)> onShown) {
      eng::Node* coin = pooled && !coins.empty() ? coins.front().Get() : world_.CreateNode("Coin");
      coin->SetPosition(position);
      // Ids count from 1 and are new for each show, even on a reused node, which tells two rewards
      // on one node apart.
      const int id = ++shows;
      coins.emplace_back(coin);
      pending.push_back([id, coin, onShown] { onShown(id, *coin); });
    };
    spawner.hide = [this](int id) { hidden.push_back(id); };
  }
  void Play(const eng::Vec3& center, const eng::Vec3& target, std::function<void()> done, int num) {
    // The effect is a temporary, gone at the end of this statement, while the coin callbacks run
    // later; they must not depend on it.
    game::RewardCoinEffect(world_, spawner).Play(center, target, std::move(done), num);
  }
  void ShowPending() {
    // A callback must not ask for another coin: show would append to this vector while it is being
    // iterated.
    for (auto& p : pending) p();
    pending.clear();
  }

  game::RewardCoinSpawner spawner;
  bool pooled = false;
  int shows = 0;
  std::vector<eng::Ref<eng::Node>> coins;
  std::vector<std::function<void()>> pending;
  std::vector<int> hidden;
};

TEST_F(RewardTest, CoinsScatterThenFlyToTheTargetAndReportOnce) {
  const eng::Vec3 center(0.0f, 0.0f, 5.0f), target(2.0f, 8.0f, 5.0f);
  int done = 0;
  Play(
      center, target, [&done] { ++done; }, 3);
  ASSERT_EQ(coins.size(), 3u);
  ShowPending();
  // Still in the scatter: coins are within 3 units of the centre in x and y, and z is untouched.
  Run(0.3f);
  for (const auto& coin : coins) {
    const eng::Vec3 p = coin->Position();
    EXPECT_LE(glm::length(eng::Vec2(p.x - center.x, p.y - center.y)), 3.0f + 1e-3f);
    EXPECT_FLOAT_EQ(p.z, 5.0f);
  }
  EXPECT_TRUE(Sounds().empty());
  Run(0.3f);
  // One sound for the whole reward, not one per coin, falling between 0.3 s and 0.6 s.
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"add_money.wav"}));
  Run(1.5f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(hidden.size(), 3u);
  for (const auto& coin : coins) {
    EXPECT_NEAR(coin->Position().x, target.x, 1e-3f);
    EXPECT_NEAR(coin->Position().y, target.y, 1e-3f);
  }
}

TEST_F(RewardTest, NoCoinsStillPlaysTheSoundAndNeverReports) {
  bool done = false;
  Play(
      eng::Vec3(0.0f), eng::Vec3(1.0f), [&done] { done = true; }, 0);
  Run(1.0f);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"add_money.wav"}));
  EXPECT_FALSE(done);
  EXPECT_TRUE(coins.empty());
}

TEST_F(RewardTest, AReusedCoinFliesOnlyItsNewRewardsTimeline) {
  pooled = true;
  int firstDone = 0, secondDone = 0;
  // The targets lie on opposite sides in x, so a leftover of the first flight would show in the
  // final position.
  const eng::Vec3 firstTarget(20.0f, 0.0f, 0.0f), secondTarget(-6.0f, 6.0f, 0.0f);
  Play(
      eng::Vec3(0.0f), firstTarget, [&firstDone] { ++firstDone; }, 1);
  ShowPending();
  Run(0.1f);
  // The first reward's coin is hidden early and shown again for a second reward.
  Play(
      eng::Vec3(0.0f), secondTarget, [&secondDone] { ++secondDone; }, 1);
  ShowPending();
  // Longer than the 2.1 s that sufficed for a whole reward above, so an old timeline still running
  // would have reported by now.
  Run(3.0f);
  EXPECT_EQ(firstDone, 0) << "the old timeline was stopped, not finished";
  EXPECT_EQ(secondDone, 1);
  // Id 1 is absent: the effect hides the second showing and leaves the interrupted one alone.
  EXPECT_EQ(hidden, (std::vector<int>{2}));
  ASSERT_EQ(coins.size(), 2u);
  EXPECT_NEAR(coins.back()->Position().x, secondTarget.x, 1e-3f);
  EXPECT_NEAR(coins.back()->Position().y, secondTarget.y, 1e-3f);
}

}  // namespace
}  // namespace ui_base_test
