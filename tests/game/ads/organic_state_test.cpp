/*
 * Checks how the component settles whether a player counts as organic. A stored setting answers
 * within the request itself. Otherwise RequestOrganicState polls, reporting progress, until a
 * state is set or the time runs out, and a timeout is settled and stored as organic. In each
 * accepted request the completion runs exactly once.
 */
#include <gtest/gtest.h>

#include "ad_test_fixture.h"
#include "engine/core/log.h"

namespace ads_test {
namespace {

using OrganicState = AdFixture;

TEST_F(OrganicState, AStoredStateAnswersAtOnce) {
  struct Case {
    bool stored;
    game::AttributionState state;
  };
  for (const Case c : {Case{true, game::AttributionState::Organic}, Case{false, game::AttributionState::NonOrganic}}) {
    // Stored before the component exists, as an earlier launch would have left it.
    settings->SetBool("IsOrganic", c.stored);
    auto& component = StartAds();
    int completed = 0;
    component.RequestOrganicState(
        3.0f, [](float) { FAIL() << "no progress expected"; }, [&] { ++completed; });
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(component.OrganicState(), c.state);
    EXPECT_EQ(component.IsOrganic(), c.stored);
    EXPECT_FALSE(component.IsOutTime());
    // Removes this round's component so that the next one starts fresh with the other stored
    // value.
    world.DestroyImmediate(&component.GetNode());
  }
}

TEST_F(OrganicState, WithoutAStoredStateTheWaitTimesOutAsOrganic) {
  auto& component = StartAds();
  EXPECT_TRUE(component.IsOrganic());  // not yet known counts as organic
  std::vector<float> progress;
  int completed = 0;
  component.RequestOrganicState(
      1.0f, [&](float p) { progress.push_back(p); }, [&] { ++completed; });
  RunFor(0.9f);
  EXPECT_EQ(completed, 0);
  // The wait polls every 0.2 s and reports the elapsed share, so 0.9 s of a 1 s wait yields 0.2,
  // 0.4, 0.6 and 0.8.
  ASSERT_EQ(progress.size(), 4u);
  for (size_t i = 0; i < progress.size(); ++i) EXPECT_NEAR(progress[i], 0.2f * static_cast<float>(i + 1), 1e-4f);
  RunFor(0.3f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(component.OrganicState(), game::AttributionState::Organic);
  // This flag tells an assumed organic state from one that was really reported.
  EXPECT_TRUE(component.IsOutTime());
  EXPECT_TRUE(settings->HasSetting("IsOrganic"));
  EXPECT_TRUE(settings->GetBool("IsOrganic"));
}

TEST_F(OrganicState, AStateSetDuringTheWaitEndsItAtTheNextPoll) {
  auto& component = StartAds();
  int completed = 0;
  component.RequestOrganicState(10.0f, nullptr, [&] { ++completed; });
  RunFor(0.5f);
  component.SetIsOrganic(false);
  // The default is true, so a setting that was not written would fail this check.
  EXPECT_FALSE(settings->GetBool("IsOrganic", true));
  // Slightly longer than one 0.2 s poll, and far from the 10 s limit, so only the new state can
  // have ended the wait.
  RunFor(0.25f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(component.OrganicState(), game::AttributionState::NonOrganic);
  EXPECT_FALSE(component.IsOutTime());
  // Goes well past the original limit to show that no late timeout runs the completion again or
  // replaces the state.
  RunFor(20.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(OrganicState, TheWaitNeedsACompletion) {
  auto& component = StartAds();
  eng::LogCapture log;
  component.RequestOrganicState(1.0f, nullptr, nullptr);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
  RunFor(2.0f);
  // Twice the requested wait has passed and the state is still unknown, so the refused request
  // started no wait.
  EXPECT_EQ(component.OrganicState(), game::AttributionState::Unknown);
}

}  // namespace
}  // namespace ads_test
