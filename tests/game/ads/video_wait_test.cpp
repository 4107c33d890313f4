/*
 * Follows a video ad request through fake services in frames of 0.05 s. A request that finds no
 * video ready loads one and raises the loading mask, then polls until the video can be shown or
 * the time runs out. The tests steer this through `ads->videoReady` and the world's time scale,
 * and read the result from the recorded toasts and shows and from the mask.
 */
#include <gtest/gtest.h>

#include "ad_test_fixture.h"
#include "game/core/builtin_view_component.h"

namespace ads_test {
namespace {

using game::ADType;

constexpr const char* kSponsor = "Sponsor on the road~";
constexpr const char* kFailed = "Loading failed! Please try again later.";

class VideoWait : public AdFixture {
 protected:
  VideoWait() {
    views = world.CreateNode("Views")->AddComponent<game::BuiltinViewComponent>();
    mask = world.CreateNode("AdLoadingMask", &views->GetNode());
    views->adLoadingMask = mask;
    game::GF::BuiltinView = views;
    // Starts the component last, so the view and its mask are in place by its first frame.
    StartAds();
  }
  game::BuiltinViewComponent* views = nullptr;
  eng::Node* mask = nullptr;
};

TEST_F(VideoWait, AVideoThatNeverLoadsTimesOutAfterTheTwentySixthPoll) {
  int rewarded = 0;
  ad->ShowVideoAd([&] { ++rewarded; });
  EXPECT_EQ(activity->toasts, std::vector<std::string>{kSponsor});
  EXPECT_EQ(ads->loads, std::vector<ADType>{ADType::VideoAd});
  EXPECT_TRUE(mask->ActiveSelf());
  EXPECT_TRUE(views->IsAdLoading());

  // 25 additions of 0.2 stay just below 5 in a float, so 5.1 s in the wait still runs.
  RunFor(5.1f);
  EXPECT_TRUE(ad->IsWaitingForVideo());
  EXPECT_EQ(activity->toasts.size(), 1u);
  // Four more frames reach 5.3 s, past the 26th poll at 5.2 s.
  RunFor(0.2f);
  EXPECT_FALSE(ad->IsWaitingForVideo());
  EXPECT_EQ(activity->toasts, (std::vector<std::string>{kSponsor, kFailed}));
  EXPECT_FALSE(mask->ActiveSelf());
  EXPECT_TRUE(ads->shows.empty());
  EXPECT_EQ(rewarded, 0);
}

TEST_F(VideoWait, TheWaitStandsStillWhileThePausedGameAndARepeatStartsItAgain) {
  ad->ShowVideoAd(nullptr);
  RunFor(3.0f);
  world.GetTime().SetTimeScale(0.0f);
  // Far beyond the limit, had the wait counted frames or unscaled time.
  RunFor(10.0f);
  EXPECT_TRUE(ad->IsWaitingForVideo());
  world.GetTime().SetTimeScale(1.0f);

  // The second request drops the first wait without its failure toast; the mask stays up.
  ad->ShowVideoAd(nullptr);
  // With the first 3 s this makes 7 s, so still waiting means the count began anew.
  RunFor(4.0f);
  EXPECT_TRUE(ad->IsWaitingForVideo());
  EXPECT_TRUE(mask->ActiveSelf());
  EXPECT_EQ(activity->toasts, (std::vector<std::string>{kSponsor, kSponsor}));
  RunFor(1.5f);
  EXPECT_EQ(activity->toasts, (std::vector<std::string>{kSponsor, kSponsor, kFailed}));
  EXPECT_FALSE(mask->ActiveSelf());
}

TEST_F(VideoWait, AVideoThatBecomesReadyIsShownAndTheMaskGoes) {
  ad->ShowVideoAd(nullptr);
  RunFor(1.0f);
  ads->videoReady = true;
  // Five frames, enough for one poll at 0.2 s intervals to see the flag.
  RunFor(0.25f);
  EXPECT_EQ(ads->shows, std::vector<ADType>{ADType::VideoAd});
  EXPECT_FALSE(ad->IsWaitingForVideo());
  EXPECT_FALSE(mask->ActiveSelf());
  EXPECT_EQ(activity->toasts, std::vector<std::string>{kSponsor});

  // Ready at once: shown within the call.
  ad->ShowVideoAd(nullptr);
  EXPECT_EQ(ads->shows.size(), 2u);
  EXPECT_FALSE(mask->ActiveSelf());
}

}  // namespace
}  // namespace ads_test
