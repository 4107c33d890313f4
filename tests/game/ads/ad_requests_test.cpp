/*
 * Checks when ADComponent asks its ads network to load or show an advert and when it answers the
 * caller by itself. The fake network records requests in its loads and shows lists, and the tests
 * move time on by stepping frames. A caller's callback runs either inside the show call or, for a
 * shown interstitial, on a frame after the network reports it closed.
 */
#include <gtest/gtest.h>

#include "ad_test_fixture.h"

namespace ads_test {
namespace {

using game::ADResult;
using game::ADType;
using AdRequests = AdFixture;

TEST_F(AdRequests, AdCountLimitAppliesOnlyAboveTheTrigger) {
  struct Case {
    int shown, clicks, trigger;
    const char* ratio;
    bool limited;
  };
  // The limit needs shown above the trigger and clicks / shown above the ratio. With trigger -1,
  // zero shown adverts pass the first condition, so only a guard keeps the division from running.
  // In the last row 1 is above 0 and 1 / 1 is above 0.5.
  const Case cases[] = {
      {10, 4, 10, "0.3", false},  // at the trigger the limit never applies
      {11, 4, 10, "0.3", true},   // 0.36 > 0.3
      {11, 3, 10, "0.3", false},  // 0.27
      {20, 6, 10, "0.3", false},  // exactly the ratio is not above it
      {0, 0, -1, "0.3", false},   // no advert shown: no division by zero
      {1, 1, 0, "0.5", true},
  };
  auto& component = StartAds();
  for (const Case& c : cases) {
    // The configuration changes while the component runs, so the limits have to be read at each
    // query rather than kept from the start.
    SetConfig(c.trigger, c.ratio);
    component.SetFB_AD_COUNT(c.shown);
    component.SetCLICK_FB_AD_COUNT(c.clicks);
    EXPECT_EQ(component.IsFbAdLimited(), c.limited) << c.shown << " shown, " << c.clicks << " clicks";
  }
  // The setters write through to the settings store, which still holds the 1 and 1 of the last
  // row.
  EXPECT_EQ(settings->GetInt("UserData.FB_AD_COUNT"), 1);
  EXPECT_EQ(settings->GetInt("UserData.CLICK_FB_AD_COUNT"), 1);
}

TEST_F(AdRequests, ForcedLoadsWaitOutTheCoolDownOnTheRealClock) {
  auto& component = StartAds();
  component.ForceLoadAd(ADType::InterAd);  // the first one passes at once
  const float first = component.LastForceLoadAdTime();
  EXPECT_GE(first, 0.0f);
  ASSERT_EQ(ads->loads.size(), 1u);

  // Three seconds is still inside the cool-down. The refused call must leave the recorded time
  // alone, or repeated calls would keep pushing the next load away.
  RunFor(3.0f);
  component.ForceLoadAd(ADType::VideoAd);
  EXPECT_EQ(component.LastForceLoadAdTime(), first);
  EXPECT_EQ(ads->loads.size(), 1u);

  // A paused game does not stop the cool-down of the ads network.
  world.GetTime().SetTimeScale(0.0f);
  // Together with the 3.0 s before, 5.2 s have passed since the first load, the last 2.2 s of them
  // with scaled time standing still.
  RunFor(2.2f);
  component.ForceLoadAd(ADType::VideoAd);
  EXPECT_GT(component.LastForceLoadAdTime(), first + 5.0f);
  ASSERT_EQ(ads->loads.size(), 2u);
  EXPECT_EQ(ads->loads[1], ADType::VideoAd);
}

TEST_F(AdRequests, SkipSwitchAnswersAtOnceWithoutTouchingTheCoolDown) {
  auto& component = StartAds();
  component.SetSkipAd(true);
  std::vector<ADResult> inter;
  int videos = 0;
  component.ShowInterAd([&](ADResult r) { inter.push_back(r); });
  component.ShowVideoAd([&] { ++videos; });
  // Both callers are answered inside the call as if an advert had ended, so their flow goes on.
  EXPECT_EQ(inter, std::vector<ADResult>{ADResult::Close});
  EXPECT_EQ(videos, 1);
  // Minus the cool-down is the starting value, so the first forced load after skipping would still
  // pass at once.
  EXPECT_EQ(component.LastForceLoadAdTime(), -component.forceLoadAdCd);
  EXPECT_TRUE(ads->loads.empty());
  EXPECT_TRUE(activity->toasts.empty());
  EXPECT_FALSE(component.IsWaitingForVideo());
  // Callbacks may be absent.
  component.ShowInterAd(nullptr);
  component.ShowVideoAd(nullptr);
}

TEST_F(AdRequests, InterstitialThatIsNotReadyEndsAtOnceAndOneThatIsEndsWhenItCloses) {
  auto& component = StartAds();
  std::vector<ADResult> results;
  // The fake reports not ready by default. The component then requests a load for a later attempt,
  // shows nothing and answers Close straight away.
  component.ShowInterAd([&](ADResult r) { results.push_back(r); });
  EXPECT_EQ(results, std::vector<ADResult>{ADResult::Close});
  EXPECT_EQ(ads->loads, std::vector<ADType>{ADType::InterAd});
  EXPECT_TRUE(ads->shows.empty());

  results.clear();
  ads->interReady = true;
  component.ShowInterAd([&](ADResult r) { results.push_back(r); });
  EXPECT_EQ(ads->shows, std::vector<ADType>{ADType::InterAd});
  EXPECT_TRUE(results.empty());
  component.OnInterAdClosed(ads, {ADType::InterAd, ""});
  EXPECT_TRUE(results.empty());  // queued for the main thread's next frame
  Frame();
  EXPECT_EQ(results, std::vector<ADResult>{ADResult::Close});
}

TEST_F(AdRequests, DelayedLoadRunsOnRealTimeAndIgnoresShortDelays) {
  auto& component = StartAds();
  world.GetTime().SetTimeScale(0.0f);
  // A delay of 0.5 s is dropped, not rounded up: no video load appears in the 3.1 s that follow. A
  // delay of exactly 1.0 s is accepted and fires between 0.9 s and 1.1 s.
  component.LoadAd(ADType::VideoAd, 0.5f);
  component.LoadAd(ADType::InterAd, 1.0f);
  RunFor(0.9f);
  EXPECT_TRUE(ads->loads.empty());
  RunFor(0.2f);
  EXPECT_EQ(ads->loads, std::vector<ADType>{ADType::InterAd});
  RunFor(2.0f);
  EXPECT_EQ(ads->loads.size(), 1u);
}

TEST_F(AdRequests, WithoutAnAdsNetworkNothingIsEverReady) {
  // Built by hand instead of through StartAds, so SetServices is not called and the component has
  // no network to ask.
  auto* component = world.CreateNode("AD")->AddComponent<game::ADComponent>();
  Frame();
  EXPECT_FALSE(component->IsAdReady(ADType::InterAd));
  EXPECT_FALSE(component->IsAdReady(ADType::VideoAd));
}

}  // namespace
}  // namespace ads_test
