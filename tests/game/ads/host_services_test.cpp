/*
 * Checks the calls of ADComponent that reach beyond the game: stored user data, toasts, opened
 * addresses, moving to the background and attribution callbacks. Opened addresses are caught by a
 * device hook, and toasts and background moves by the fake activity. Several tests then take the
 * activity or the configuration away, or let the host refuse, to check the fallback.
 */
#include <gtest/gtest.h>

#include "ad_test_fixture.h"
#include "engine/core/log.h"
#include "engine/platform/device.h"

namespace ads_test {
namespace {

// The hook writes to opened through the captured this, so opened is declared first and outlives
// it. The hook returns true, which tells the caller that the address was opened.
class HostServices : public AdFixture {
 protected:
  std::vector<std::string> opened;
  eng::Device::StandIn browser{{.openUrl = [this](const std::string& url) {
    opened.push_back(url);
    return true;
  }}};
};

TEST_F(HostServices, MediaSourceAndCountryStoreUnknownForEmptyAndAreSaved) {
  // Pointers to the getter and setter let the same checks run over both values.
  struct Case {
    std::string (game::ADComponent::*get)() const;
    void (game::ADComponent::*set)(std::string_view);
    const char* key;
  };
  auto& component = StartAds();
  for (const Case c :
       {Case{&game::ADComponent::MediaSource, &game::ADComponent::SetMediaSource, "UserData.MediaSource"},
        Case{&game::ADComponent::Country, &game::ADComponent::SetCountry, "UserData.Country"}}) {
    // Nothing has been stored at this point, so a missing value also reads as unknown.
    EXPECT_EQ((component.*c.get)(), "unknown") << c.key;
    (component.*c.set)("organic_fb");
    EXPECT_EQ((component.*c.get)(), "organic_fb") << c.key;
    EXPECT_FALSE(settings->HasPendingChanges()) << c.key << " is saved at once";
    (component.*c.set)("");
    // Read from the store itself: the empty text is replaced when it is written, not only when it
    // is read back.
    EXPECT_EQ(settings->GetString(c.key), "unknown");
  }
}

TEST_F(HostServices, ToastsFillTheirPlaceholdersAndUseTheActivity) {
  auto& component = StartAds();
  component.ShowToast("{0} coins for {1}", {"50", "you"});
  component.ShowToast("100% {free}");  // without arguments the text is kept as it is
  EXPECT_EQ(activity->toasts, (std::vector<std::string>{"50 coins for you", "100% {free}"}));
  EXPECT_EQ(activity->toastMilliseconds, 2000);

  eng::LogCapture log;
  component.ShowToast("{0} and {3}", {"one"});
  // Placeholder 3 has no argument, so the toast is dropped with an error rather than shown half
  // filled, and the list stays at two.
  EXPECT_EQ(activity->toasts.size(), 2u);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
}

TEST_F(HostServices, WithoutAnActivityTheToastNeedsTheGamesUi) {
  auto& component = StartAds(false);
  eng::LogCapture log;
  component.ShowToast("hello");
  // With no activity the toast falls to the game's own UI, and this bare world has none, so a
  // warning is all that remains.
  EXPECT_TRUE(log.Contains("Toast 'hello' not shown: there is no UI.", eng::LogLevel::Warning));
}

TEST_F(HostServices, StorePolicyAndFeedbackOpenTheirAddresses) {
  auto& component = StartAds();
  component.OpenAppstore();
  component.OpenPolicy();
  component.Feedback();
  ASSERT_EQ(opened.size(), 3u);
  // Only the app id is checked, which leaves the rest of the store address free.
  EXPECT_NE(opened[0].find("com.orerush.game"), std::string::npos) << opened[0];
  EXPECT_EQ(opened[1], "https://orerush.example/privacy");
  EXPECT_EQ(opened[2], "mailto:support@orerush.example");

  config.RemoveAllConfigs();
  eng::LogCapture log;
  component.OpenPolicy();
  component.Feedback();
  // A missing key stops the call before anything is opened, so the count stays at three.
  EXPECT_EQ(opened.size(), 3u);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 2);  // both keys are required
}

TEST_F(HostServices, BackgroundFallsBackToQuitting) {
  struct Case {
    bool withActivity, canMove, quits;
  };
  // Only an activity that agrees to move avoids the quit. A refusal and a missing activity both
  // end in a shutdown request.
  for (const Case c : {Case{true, true, false}, Case{true, false, true}, Case{false, false, true}}) {
    auto& component = StartAds(c.withActivity);
    if (activity) activity->canMoveToBack = c.canMove;
    component.MoveTaskToBack();
    EXPECT_EQ(fw::GameEntry::ShutdownRequested(), c.quits) << c.withActivity << c.canMove;
    if (c.quits) {
      EXPECT_EQ(fw::GameEntry::TakeShutdownRequest(), fw::ShutdownType::Quit);
    }
    world.DestroyImmediate(&component.GetNode());
    // The fake died with its component. StartAds without an activity does not reset the pointer,
    // so the next round would write through a dangling one.
    activity = nullptr;
  }
}

TEST_F(HostServices, ConversionDataIsLoggedAndSdkInitReported) {
  auto& component = StartAds();
  eng::LogCapture log;
  component.OnConversionDataSuccess({{"af_status", "Organic"}});
  component.OnConversionDataFail("timeout");
  component.OnInitSuccess();
  // The conversion data is logged as compact JSON, without spaces.
  EXPECT_TRUE(log.Contains(R"({"af_status":"Organic"})", eng::LogLevel::Info));
  EXPECT_TRUE(log.Contains("timeout", eng::LogLevel::Info));
  EXPECT_TRUE(log.Contains("CorvaneSDK OnInitSuccess", eng::LogLevel::Info));
}

}  // namespace
}  // namespace ads_test
