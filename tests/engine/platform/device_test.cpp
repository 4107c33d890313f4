/*
 * Exercises what game code asks of the platform: opening addresses, vibrating, network
 * reachability, application facts and window size parsing. Calls on Device are static, so a scoped
 * Device::StandIn supplies callbacks that record or count what would reach the system, and its
 * effect ends with its scope. Reachability and window size are mostly checked by passing tables of
 * plain values to free functions. A few tests depend on the machine and build they run on, such as
 * the loopback listing and the non-mobile results.
 */
#include <gtest/gtest.h>

#include "build_settings.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/device.h"
#include "engine/platform/host_options.h"
#include "engine/platform/url_policy.h"

namespace {

using eng::Device;
using eng::NetworkReachability;

class OpenUrl : public ::testing::Test {
 protected:
  std::vector<std::string> opened;
  // The callback reports success, so a false from Device::OpenUrl here stems from the check of the
  // address and not from the browser.
  Device::StandIn browser{{.openUrl = [this](const std::string& url) {
    opened.push_back(url);
    return true;
  }}};
};

TEST_F(OpenUrl, OnlyWebMailAndStoreAddressesReachTheSystem) {
  const struct {
    const char* url;
    const char* refusal;  // empty: opened
  } cases[] = {
      {"https://orerush.example/policy", ""},
      {"http://orerush.example", ""},
      {"HTTPS://orerush.example", ""},
      {"mailto:support@orerush.example", ""},
      {"market://details?id=com.orerush.game", ""},
      {"file:///etc/passwd", "scheme 'file' is not allowed"},
      {"javascript:alert(1)", "scheme 'javascript' is not allowed"},
      {"intent://scan#Intent;end", "scheme 'intent' is not allowed"},
      {"ftp://files.example", "scheme 'ftp' is not allowed"},
      {"orerush.example/policy", "it has no scheme"},
      {"", "it has no scheme"},
      {":nothing", "it has no scheme"},
      {"https:orerush.example", "it has no '//' after the scheme"},
      {"https://", "it names no host or recipient"},
      {"https:///etc/passwd", "it names no host or recipient"},
      {"mailto:", "it names no host or recipient"},
      {"https://orerush.example/a b", "it contains spaces or control characters"},
      {"https://orerush.example/\n--flag", "it contains spaces or control characters"},
  };
  for (const auto& c : cases) {
    // The list is shared by the rows and is cleared so each row counts its own call. The log
    // capture is new for each row too, so a message from an earlier refusal can not satisfy a
    // later one.
    opened.clear();
    eng::LogCapture log;
    const bool refused = *c.refusal != '\0';
    EXPECT_EQ(Device::OpenUrl(c.url), !refused) << c.url;
    EXPECT_EQ(opened.size(), refused ? 0u : 1u) << c.url;
    if (refused) {
      EXPECT_TRUE(log.Contains(std::string("Refused to open '") + c.url + "': " + c.refusal, eng::LogLevel::Error))
          << c.url;
    }
  }
}

TEST_F(OpenUrl, StoreAddressOpensTheStoresWebPageOnADesktop) {
  ASSERT_TRUE(Device::OpenUrl("market://details?id=com.orerush.game"));
  ASSERT_TRUE(Device::OpenUrl("https://orerush.example/policy"));
  // The store address becomes an https page with the same id, while the https address passes
  // through unchanged. Comparing the whole list also checks the order and that each call opened
  // just one address.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.orerush.game",
                                              "https://orerush.example/policy"}));
}

TEST(Reachability, RoutableAddressOnAnInterfaceThatIsUp) {
  using A = eng::InterfaceAddress;
  const struct {
    const char* what;
    std::vector<A> addresses;
    NetworkReachability expected;
  } cases[] = {
      {"nothing", {}, NetworkReachability::NotReachable},
      {"loopback only",
       {{"lo", true, true, "127.0.0.1"}, {"lo", true, true, "::1"}},
       NetworkReachability::NotReachable},
      {"wifi",
       {{"lo", true, true, "127.0.0.1"}, {"wlan0", true, false, "192.168.1.20"}},
       NetworkReachability::ViaLocalNetwork},
      {"ethernet down", {{"eth0", false, false, "10.0.0.2"}}, NetworkReachability::NotReachable},
      {"up without an address", {{"eth0", true, false, ""}}, NetworkReachability::NotReachable},
      {"link-local only",
       {{"eth0", true, false, "fe80::1"}, {"eth0", true, false, "169.254.3.4"}},
       NetworkReachability::NotReachable},
      {"global IPv6", {{"eth0", true, false, "2001:db8::5"}}, NetworkReachability::ViaLocalNetwork},
      {"mobile data", {{"rmnet_data0", true, false, "10.12.0.7"}}, NetworkReachability::ViaCarrierData},
      {"mobile data and wifi",
       {{"rmnet0", true, false, "10.12.0.7"}, {"wlan0", true, false, "192.168.1.20"}},
       NetworkReachability::ViaLocalNetwork},
  };
  for (const auto& c : cases) EXPECT_EQ(eng::ReachabilityOf(c.addresses), c.expected) << c.what;
}

TEST(Reachability, ThisMachineListsItsLoopback) {
  bool loopback = false;
  // The other interfaces differ between machines, so one loopback entry anywhere in the list is
  // enough.
  for (const auto& a : eng::ListInterfaceAddresses()) loopback = loopback || a.loopback;
  EXPECT_TRUE(loopback);
}

TEST(ApplicationInfo, ComesFromTheBuild) {
  EXPECT_EQ(eng::Application::Version(), build_settings::kVersion);
  EXPECT_EQ(eng::Application::ProductName(), "Ore Rush");
  EXPECT_EQ(eng::Application::PackageId(), build_settings::kPackageId);
  // The tests run on a desktop build, where the toast and moving the task to the back report false
  // instead of failing.
  EXPECT_FALSE(eng::Application::IsMobilePlatform());
  EXPECT_FALSE(Device::ShowNativeToast("hello", 2));
  EXPECT_FALSE(Device::MoveTaskToBack());
}

TEST(Vibration, GoesToTheLatestStandInWhileItLives) {
  int outer = 0, inner = 0;
  {
    Device::StandIn outerMotor{{.vibrate = [&] { ++outer; }}};
    Device::Vibrate();
    {
      Device::StandIn innerMotor{{.vibrate = [&] { ++inner; }}};
      Device::Vibrate();
      Device::Vibrate();
    }
    Device::Vibrate();
  }
  Device::Vibrate();  // no motor here: nothing happens
  EXPECT_EQ(outer, 2);
  EXPECT_EQ(inner, 2);
}

TEST(Vibration, AStandInOnlyForAddressesLeavesVibrationToTheOneBefore) {
  int vibrations = 0;
  std::vector<std::string> opened;
  Device::StandIn motor{{.vibrate = [&] { ++vibrations; }}};
  Device::StandIn browser{{.openUrl = [&](const std::string& url) {
    opened.push_back(url);
    return true;
  }}};
  Device::Vibrate();
  EXPECT_TRUE(Device::OpenUrl("https://orerush.example"));
  EXPECT_EQ(vibrations, 1);
  EXPECT_EQ(opened, std::vector<std::string>{"https://orerush.example"});
}

TEST(WindowSize, ParsesWidthByHeight) {
  const struct {
    const char* text;
    std::optional<eng::Vec2i> size;
  } cases[] = {
      {"540x960", eng::Vec2i(540, 960)},
      {"1080X1920", eng::Vec2i(1080, 1920)},
      {"1x1", eng::Vec2i(1, 1)},
      {"540", std::nullopt},
      {"x960", std::nullopt},
      {"540x", std::nullopt},
      {"0x960", std::nullopt},
      {"-540x960", std::nullopt},
      {"540x960x2", std::nullopt},
      {"540 x 960", std::nullopt},
      {"99999x960", std::nullopt},
      {"99999999999x960", std::nullopt},
  };
  // The whole text must be two numbers above zero joined by x or X, with no spaces, sign or third
  // part. 99999 fits an int but is still refused as too large, and 99999999999 would not even fit
  // in 32 bits.
  for (const auto& c : cases) EXPECT_EQ(eng::ParseWindowSize(c.text), c.size) << c.text;
}

}  // namespace
