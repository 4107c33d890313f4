// An update never goes back: once a version is installed, the update server can not put an older
// list back, however validly it was signed in its day, nor another list under the same version.
#include "framework/resource/update_manager.h"
#include "framework/web_request/web_request_manager.h"
#include "framework/web_request/web_request_uri.h"
#include "resource_check_fixture.h"

namespace {

using update_test::ResourceCheck;
namespace fs = update_test::fs;

using Offer = ResourceCheck::Offer;

class Rollback : public ResourceCheck {
 protected:
  // Version `version` of the update server, made at `createdAt`.
  Offer Release(int32_t version, int64_t createdAt, const std::string& config) {
    return MakeOffer(version, config, [createdAt](Offer& o) { o.list.createdAt = createdAt; });
  }
  void Install(const Offer& offer) {
    server.Clear();
    Serve(offer);
    Launch(fw::ResourceMode::Updatable);
    ASSERT_TRUE(RunToPreload());
    world.reset();
    ASSERT_EQ(update_test::ReadFile(updated() / "version_list.json"), offer.listText);
  }
  void ExpectInstalled(const Offer& offer) {
    EXPECT_EQ(update_test::ReadFile(updated() / "version_list.json"), offer.listText);
    EXPECT_EQ(update_test::ReadFile(updated() / "Data.pack"), offer.pack);
  }
};

TEST_F(Rollback, OlderSignedListsAreRefusedAndTheInstalledUpdateStays) {
  const Offer v3 = Release(3, 3000, "version 3");
  Install(v3);
  for (const Offer& old : {Release(2, 2000, "version 2"), Release(1, 1000, "version 1")}) {
    const std::string version = std::to_string(old.list.internalResourceVersion);
    SCOPED_TRACE("served version " + version);
    server.Clear();
    Serve(old);
    Launch(fw::ResourceMode::Updatable);
    eng::LogCapture log;
    ASSERT_TRUE(RunToPreload());
    EXPECT_TRUE(
        log.Contains("older than the installed one: the downloaded list is version " + version, eng::LogLevel::Error));
    EXPECT_TRUE(log.Contains("the installed version 3 (made 1970-01-01 00:50:00 UTC)", eng::LogLevel::Error));
    EXPECT_TRUE(log.Contains("Initial Resource Completed!", eng::LogLevel::Info));
    ExpectInstalled(v3);
    EXPECT_EQ(ReadConfig(), "version 3");
    world.reset();
  }
}

// The version file names the installed version, so start-up never asks for a list of that version;
// the update manager is asked directly, as a version file that lies about the version would not get
// past the check of the list against it.
TEST_F(Rollback, TheInstalledVersionIsTakenOnlyWithTheInstalledContent) {
  const Offer v3 = Release(3, 3000, "version 3");
  Install(v3);
  std::string publicKey;
  std::string error;
  ASSERT_TRUE(fw::SigningPublicKey(update_test::BuildSigningSeed(), publicKey, error)) << error;

  struct Case {
    const char* name;
    Offer offer;
    bool taken;
    const char* logged;
  };
  const Case cases[] = {
      {"other packs", Release(3, 3000, "version 3, again"), false,
       "it has the installed one's version but other content"},
      {"made at another time", Release(3, 3600, "version 3"), false,
       "it has the installed one's version but other content"},
      {"the installed list itself", v3, true, "The downloaded version list is the installed one, version 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Clear();
    Serve(c.offer);
    fw::VersionInfo info;
    ASSERT_TRUE(fw::VersionInfo::Parse(VersionFileOf(c.offer), info, error)) << error;
    fw::WebRequestManager web;
    fw::UpdateManager manager(&web, build().string(), updated().string());
    manager.SetUpdatePrefixUri(fw::JoinUri(server.BaseUrl(), "Android"));
    manager.SetVersionListPublicKey(publicKey);
    eng::LogCapture log;
    int successes = 0;
    int failures = 0;
    manager.UpdateVersionList(
        info, [&] { ++successes; }, [&](const std::string&) { ++failures; });
    ASSERT_TRUE(testing_support::PumpUntil([&] {
      web.Update();
      manager.Update();
      return successes + failures > 0;
    }));
    EXPECT_EQ(successes, c.taken ? 1 : 0);
    EXPECT_TRUE(log.Contains(c.logged, c.taken ? eng::LogLevel::Info : eng::LogLevel::Error))
        << "no line says '" << c.logged << "'";
    ExpectInstalled(v3);
  }
}

}  // namespace
