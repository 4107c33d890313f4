/*
 * Checks the hand-over from ads network threads to the main thread. The component's event handlers
 * only put tasks in a queue, and each frame takes one out and runs it, so game callbacks stay on
 * the main thread. The last two tests drive AdTaskQueue directly, where RunOne returns false when
 * there is nothing to run.
 */
#include <gtest/gtest.h>

#include <thread>

#include "ad_test_fixture.h"
#include "engine/core/log.h"
#include "game/ads/ad_task_queue.h"

namespace ads_test {
namespace {

using game::ADResult;
using game::ADType;
using AdTasks = AdFixture;

TEST_F(AdTasks, HandlersOnAnotherThreadOnlyQueueAndTheMainThreadRunsOneTaskPerFrame) {
  auto& component = StartAds();
  ads->interReady = true;
  const auto mainThread = std::this_thread::get_id();
  std::vector<std::thread::id> ranOn;
  // The callback is kept after its first use: two interstitial closings arrive below, and ranOn
  // ends with two entries.
  component.ShowInterAd([&](ADResult) { ranOn.push_back(std::this_thread::get_id()); });

  std::thread network([&] {
    component.OnInterAdOpening(ads, {ADType::InterAd, ""});  // queues nothing
    component.OnAdOpening(ads, {ADType::VideoAd, "v1"});
    component.OnInterAdClosed(ads, {ADType::InterAd, ""});
    component.OnAdClosed(ads, {ADType::VideoAd, "v1"});
    component.OnInterAdClosed(ads, {ADType::InterAd, ""});
  });
  // Joining first makes the count exact and fixes the queue order: video opening, interstitial
  // closed, video closed, interstitial closed.
  network.join();
  EXPECT_EQ(component.PendingAdTasks(), 4u);
  EXPECT_TRUE(ranOn.empty());

  eng::LogCapture log;
  Frame();  // the video's opening
  EXPECT_TRUE(log.Contains("Video advert opening v1", eng::LogLevel::Info));
  EXPECT_TRUE(ranOn.empty());
  Frame();
  ASSERT_EQ(ranOn.size(), 1u);
  EXPECT_EQ(ranOn[0], mainThread);
  Frame();
  EXPECT_TRUE(log.Contains("Video advert closed v1", eng::LogLevel::Info));
  EXPECT_EQ(ranOn.size(), 1u);
  Frame();
  EXPECT_EQ(ranOn.size(), 2u);
  EXPECT_EQ(component.PendingAdTasks(), 0u);
}

TEST_F(AdTasks, AShutdownDropsTasksOfTheRunThatEnds) {
  auto& component = StartAds();
  int closed = 0;
  ads->interReady = true;
  component.ShowInterAd([&](ADResult) { ++closed; });
  component.OnInterAdClosed(ads, {});
  // The shutdown falls between queuing and the frame that would have run the task, so the callback
  // must not be called any more.
  fw::GameEntry::ShutdownComponents();
  Frame();
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(component.PendingAdTasks(), 0u);
}

TEST(AdTaskQueue, ManyProducersWhileTheMainThreadDrainsKeepEveryTaskInOrder) {
  constexpr int kProducers = 4;
  constexpr int kTasks = 500;
  game::AdTaskQueue queue;
  // One list per producer, because only the order within a producer is defined. The tasks run on
  // this thread alone, so the lists need no lock.
  std::vector<std::vector<int>> seen(kProducers);
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([&queue, &seen, p] {
      for (int i = 0; i < kTasks; ++i) queue.Enqueue([&seen, p, i] { seen[p].push_back(i); });
    });
  }
  int ran = 0;
  // An empty queue only means the producers are behind, so the loop keeps polling until 4 * 500 =
  // 2000 tasks have run. A lost task would show up as a loop that does not end.
  while (ran < kProducers * kTasks) {
    if (queue.RunOne()) ++ran;
  }
  for (auto& t : producers) t.join();
  EXPECT_FALSE(queue.RunOne());
  for (int p = 0; p < kProducers; ++p) {
    ASSERT_EQ(seen[p].size(), static_cast<size_t>(kTasks));
    for (int i = 0; i < kTasks; ++i) ASSERT_EQ(seen[p][i], i) << "producer " << p;
  }
}

TEST(AdTaskQueue, ATaskMayQueueAnotherAndAnEmptyTaskIsRefused) {
  game::AdTaskQueue queue;
  std::vector<int> order;
  // Refused without being counted, which is why Count is 2 below and not 3.
  queue.Enqueue(nullptr);
  queue.Enqueue([&] {
    order.push_back(1);
    // Queued from inside a running task, so a non-recursive lock held by RunOne during the call
    // would deadlock here. The new task goes behind the one already waiting, giving 1, 2, 3.
    queue.Enqueue([&] { order.push_back(3); });
  });
  queue.Enqueue([&] { order.push_back(2); });
  EXPECT_EQ(queue.Count(), 2u);
  while (queue.RunOne()) {
  }
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace ads_test
