/*
 * Queues one request that the loopback server answers and one for a path without a handler, then
 * steps the world until both outcomes have come through the event bus, each with the user data it
 * was queued with.
 */
#include "framework/components/web_request_component.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "framework/base/base_component.h"
#include "framework/base/game_entry.h"
#include "framework/components/event_component.h"
#include "framework/web_request/web_request_events.h"
#include "loopback_server.h"
#include "support/pump_until.h"

namespace {

TEST(WebRequestComponent, FinishedRequestsAreFiredOnTheBusWithTheirUserData) {
  web_request_test::LoopbackServer server;
  server.Server().Get(
      "/v.txt", [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
  ASSERT_TRUE(server.Start());

  eng::World world;
  fw::FrameworkContext context;
  context.world = &world;
  fw::GameEntry::SetContext(context);
  eng::Node* node = world.CreateNode("GameFramework");
  node->AddComponent<fw::BaseComponent>();
  auto* bus = node->AddComponent<fw::EventComponent>();
  auto* web = node->AddComponent<fw::WebRequestComponent>();
  ASSERT_EQ(fw::GameEntry::GetComponent<fw::WebRequestComponent>(), web);

  int owner = 0;
  // Both handlers write here by reference, so the list and `owner` are declared before the
  // subscriptions and outlive them.
  std::vector<std::string> seen;
  fw::EventSubscription successes =
      bus->Subscribe<fw::WebRequestSuccessEventArgs>([&](fw::WebRequestSuccessEventArgs& args) {
        // Only the address of `owner` matters: a match gives "mine ", anything else, the null of
        // the second request included, "other ".
        seen.push_back(std::string(args.UserData() == &owner ? "mine " : "other ") + args.GetWebResponseBytes());
      });
  fw::EventSubscription failures =
      bus->Subscribe<fw::WebRequestFailureEventArgs>([&](fw::WebRequestFailureEventArgs& args) {
        seen.push_back(std::string(args.UserData() == &owner ? "mine " : "other ") + "failed");
      });
  web->Manager().AddWebRequest(server.Url("/v.txt"), &owner);
  web->Manager().AddWebRequest(server.Url("/none.txt"), nullptr);

  testing_support::PumpUntil([&] {
    world.Step(1.0f / 60.0f);
    return seen.size() >= 2;
  });
  // The comparison keeps order, so the success must also arrive before the failure.
  EXPECT_EQ(seen, (std::vector<std::string>{"mine {}", "other failed"}));
  fw::GameEntry::SetContext({});
}

}  // namespace
