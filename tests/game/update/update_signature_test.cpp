// Only a version list signed with the update key is taken from the server; anything else is refused
// with a log line and the game's own packs are played.
#include "resource_check_fixture.h"

namespace {

using update_test::ResourceCheck;
namespace fs = update_test::fs;

using Offer = ResourceCheck::Offer;

TEST_F(ResourceCheck, AVersionListSignedWithTheUpdateKeyIsTaken) {
  const Offer offer = MakeOffer(2, "version 2");
  Serve(offer);
  Launch(fw::ResourceMode::Updatable);
  eng::LogCapture log;
  ASSERT_TRUE(RunToPreload());
  EXPECT_TRUE(log.Contains("资源更新结果:true", eng::LogLevel::Info));
  // The stored list must equal the served text byte for byte, not merely describe the same packs.
  EXPECT_EQ(update_test::ReadFile(updated() / "version_list.json"), offer.listText);
  EXPECT_EQ(ReadConfig(), "version 2");
}

TEST_F(ResourceCheck, AVersionListWithoutAValidSignatureIsRefused) {
  struct Case {
    const char* name;
    // Runs between MakeOffer and Serve, so each case starts from a good offer and spoils one thing
    // in it.
    std::function<void(ResourceCheck&, Offer&)> forge;
    const char* logged;
  };
  const Case cases[] = {
      {"one byte of the list changed after signing",
       [](ResourceCheck& t, Offer& o) {
         // The signature from before the change is put back after Relist, so the list and the
         // signature that are served no longer belong together.
         const std::string signature = o.signature;
         o.list.packs[0].length += 1;
         t.Relist(o);
         o.signature = signature;
       },
       "its signature does not verify with the game's update key"},
      {"no signature", [](ResourceCheck&, Offer& o) { o.signature.clear(); }, "it is not signed"},
      {"signed by another key",
       [](ResourceCheck&, Offer& o) { o.signature = update_test::Sign(o.listText, std::string(32, 'k')); },
       "its signature does not verify with the game's update key"},
      {"a signature that is no hex", [](ResourceCheck&, Offer& o) { o.signature = "forged"; },
       "its signature is not 64 bytes of hex"},
      {"a signed list that gives a pack no digest",
       [](ResourceCheck& t, Offer& o) {
         o.list.packs[0].sha256.clear();
         t.Relist(o);
       },
       "no SHA-256 digest"},
      {"a pack that matches length and CRC but not the signed digest",
       [](ResourceCheck& t, Offer& o) {
         // Sixty-four zeros have the form of a SHA-256 digest, so the refusal comes from comparing
         // it with the pack, not from a missing digest.
         o.list.packs[0].sha256 = std::string(64, '0');
         t.Relist(o);
       },
       "its SHA-256 digest is not the one the signed version list gives"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops what the previous case served, so none of its files can answer for this one.
    server.Clear();
    Offer offer = MakeOffer(2, "version 2");
    c.forge(*this, offer);
    Serve(offer);
    Launch(fw::ResourceMode::Updatable);
    eng::LogCapture log;
    // A refusal must not stop the launch: preload is still reached, with the configuration of the
    // game's own pack, "version 1".
    ASSERT_TRUE(RunToPreload());
    EXPECT_TRUE(log.Contains(c.logged, eng::LogLevel::Error)) << "no error says '" << c.logged << "'";
    EXPECT_FALSE(fs::exists(updated() / "Data.pack")) << "nothing of the forged update is kept";
    EXPECT_EQ(ReadConfig(), "version 1");
    // The world goes before its data folder is deleted, and the empty folder lets the next case
    // start without stored packs.
    world.reset();
    fs::remove_all(data());
    fs::create_directories(data());
  }
}

}  // namespace
