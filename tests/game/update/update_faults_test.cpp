// Whatever the update server does wrong, start-up goes on with the game's own packs, nothing lands
// outside the data folder, and the log says what went wrong.
#include "resource_check_fixture.h"

namespace {

using update_test::FaultServer;
using update_test::ResourceCheck;
using update_test::Snapshot;
namespace fs = update_test::fs;

using Offer = ResourceCheck::Offer;

// The offer with its Data pack served as `served` instead of its compressed form; the version list
// describes `served` exactly, so only what the bytes are can give them away.
Offer WithServedPack(ResourceCheck& t, Offer offer, const std::string& served) {
  // The list entry has to carry the new length and hash code before Relist sees the offer, so
  // Relist comes last. It is a copy of the caller's offer that changes. packs[0] is taken to be
  // the Data pack, so extra packs belong behind it.
  offer.packZip = served;
  offer.list.packs[0].zipLength = static_cast<int32_t>(served.size());
  // Only the two zip fields follow the served bytes; the entry's other fields still describe the
  // real pack. For 600 bytes of 'z' the list says 600 and their hash code, so a check of length
  // and hash passes and the refusal has to come from opening the archive.
  offer.list.packs[0].zipHashCode = fw::PackHashCode(served);
  t.Relist(offer);
  return offer;
}

// Either level will do, but the same text logged as Info does not count.
bool LogHas(const eng::LogCapture& log, const std::string& text) {
  return log.Contains(text, eng::LogLevel::Warning) || log.Contains(text, eng::LogLevel::Error);
}

struct Fault {
  const char* name;
  // Runs on a cleared server and before Launch. It either fills t.server or points t.serverUrl at
  // the FaultServer; a case that does neither leaves a server without files.
  std::function<void(ResourceCheck&, FaultServer&)> serve;
  const char* logged;  // part of the warning or error that says what happened
};

TEST_F(ResourceCheck, EveryServerFaultFallsBackToTheLocalPacks) {
  const Fault cases[] = {
      {"no version file (404)", [](ResourceCheck&, FaultServer&) {}, "HTTP 404"},
      {"a garbage version list",
       [](ResourceCheck& t, FaultServer&) {
         // The zip and the signature are both made from the HTML text, so packing and signing are
         // in order and parsing is the step left to refuse it.
         Offer offer = t.MakeOffer(2, "version 2");
         offer.listText = "<html>Welcome to our portal</html>";
         offer.listZip = update_test::ZipBytes(t.scratch(), {{"version_list.json", offer.listText}});
         offer.signature = update_test::Sign(offer.listText);
         t.Serve(offer);
       },
       "not JSON"},
      {"a version file promising a huge version list",
       [](ResourceCheck& t, FaultServer&) {
         const Offer offer = t.MakeOffer(2, "version 2");
         t.Serve(offer, false);
         // 1073741824 is 2^30, which still fits an int32_t, so the number itself parses and only
         // its size can be objected to.
         t.server.Serve("version.txt",
                        R"({"InternalResourceVersion": 2, "VersionListLength": 1073741824, "VersionListHashCode": 1,
                            "VersionListZipLength": 1073741824, "VersionListZipHashCode": 1})");
       },
       "implausible version list lengths"},
      {"a huge version list where a small one was promised",
       [](ResourceCheck& t, FaultServer&) {
         const Offer offer = t.MakeOffer(2, "version 2");
         t.Serve(offer, true, false);
         // The version file still promises the length of listZip, while 8 << 20 adds 8388608 bytes
         // to what arrives.
         t.server.Serve("Android/version_list.json.zip", offer.listZip + std::string(8 << 20, 'x'));
       },
       "longer than"},
      {"a pack named ../x",
       [](ResourceCheck& t, FaultServer&) {
         Offer offer = t.MakeOffer(2, "version 2", [&t](Offer& o) {
           o.list.packs.push_back(update_test::Describe(t.scratch(), "../x", o.pack));
         });
         t.Serve(offer);
         // Seen from Android/, "../x" leads to this path, so the download would find a real file
         // if the name were let through.
         t.server.Serve("x.pack.zip", offer.packZip);
       },
       "not a plain file name"},
      {"a pack named by an absolute path",
       [](ResourceCheck& t, FaultServer&) {
         const std::string outside = (t.root / "outside").string();
         Offer offer = t.MakeOffer(2, "version 2", [&](Offer& o) {
           o.list.packs.push_back(update_test::Describe(t.scratch(), outside, o.pack));
         });
         t.Serve(offer);
         t.server.Serve("Android/" + outside + ".pack.zip", offer.packZip);
       },
       "not a plain file name"},
      {"a truncated pack",
       [](ResourceCheck& t, FaultServer&) {
         const Offer offer = t.MakeOffer(2, "version 2");
         t.Serve(offer, true, true, false);
         // The HTTP answer is complete in itself, only 40 bytes shorter than the list says, so the
         // transfer succeeds and the comparison with the listed length has to notice.
         t.server.Serve("Android/Data.pack.zip", offer.packZip.substr(0, offer.packZip.size() - 40));
       },
       "arrived with"},
      {"a pack longer than listed",
       [](ResourceCheck& t, FaultServer&) {
         const Offer offer = t.MakeOffer(2, "version 2");
         t.Serve(offer, true, true, false);
         t.server.Serve("Android/Data.pack.zip", offer.packZip + std::string(4096, '\0'));
       },
       "longer than"},
      {"a pack with a wrong hash",
       [](ResourceCheck& t, FaultServer&) {
         Offer offer = t.MakeOffer(2, "version 2");
         // One bit is flipped after the list was made: the length still matches and the hash code
         // alone differs.
         offer.packZip[offer.packZip.size() / 2] ^= 0x01;
         t.Serve(offer);
       },
       "hash code"},
      {"the pack itself served where its zip belongs",
       [](ResourceCheck& t, FaultServer&) {
         // A pack is a zip archive too (of the assets), but its head is scrambled.
         const Offer offer = t.MakeOffer(2, "version 2");
         t.Serve(WithServedPack(t, offer, offer.pack));
       },
       "has no local header where the directory says"},
      {"a listed download that is no zip archive at all",
       [](ResourceCheck& t, FaultServer&) {
         t.Serve(WithServedPack(t, t.MakeOffer(2, "version 2"), std::string(600, 'z')));
       },
       "is no zip archive"},
      {"a listed zip holding a second entry",
       [](ResourceCheck& t, FaultServer&) {
         const Offer offer = t.MakeOffer(2, "version 2");
         // The right pack is in the archive, and the list describes the archive exactly; the extra
         // entry is the only reason to refuse it.
         t.Serve(WithServedPack(
             t, offer, update_test::ZipBytes(t.scratch(), {{"Data.pack", offer.pack}, {"Readme.txt", "hello"}})));
       },
       "does not hold that one file"},
      {"a listed zip with an entry that leaves its folder",
       [](ResourceCheck& t, FaultServer&) {
         const Offer offer = t.MakeOffer(2, "version 2");
         t.Serve(WithServedPack(
             t, offer, update_test::ZipBytes(t.scratch(), {{"Data.pack", offer.pack}, {"../evil.sh", "rm -rf ~"}})));
       },
       "the entry name '../evil.sh' is no plain relative path"},
      {"a server that accepts and never answers",
       [](ResourceCheck& t, FaultServer& faults) {
         t.serverUrl = faults.BaseUrl();
         faults.Serve("version.txt", "", FaultServer::Way::Silent);
       },
       "update deadline"},
      {"a server that drips a byte a second",
       [](ResourceCheck& t, FaultServer& faults) {
         const Offer offer = t.MakeOffer(2, "version 2");
         t.serverUrl = faults.BaseUrl();
         faults.Serve("version.txt", t.VersionFileOf(offer));
         faults.Serve("Android/version_list.json.zip", offer.listZip);
         // A byte a second keeps the connection busy, so a limit on idle time would not end it.
         // The pack holds over 300 bytes and would take more than five minutes, so a limit on the
         // whole transfer is needed.
         faults.Serve("Android/Data.pack.zip", offer.packZip, FaultServer::Way::Drip);
       },
       "update deadline"},
      {"a reset half-way through the version file",
       [](ResourceCheck& t, FaultServer& faults) {
         t.serverUrl = faults.BaseUrl();
         faults.Serve("version.txt", t.VersionFileOf(t.MakeOffer(2, "version 2")), FaultServer::Way::Reset);
       },
       "could not be fetched"},
      {"a reset half-way through the pack",
       [](ResourceCheck& t, FaultServer& faults) {
         const Offer offer = t.MakeOffer(2, "version 2");
         t.serverUrl = faults.BaseUrl();
         faults.Serve("version.txt", t.VersionFileOf(offer));
         faults.Serve("Android/version_list.json.zip", offer.listZip);
         // The version file and the list are answered in full, so start-up gets as far as the pack
         // before the connection breaks.
         faults.Serve("Android/Data.pack.zip", offer.packZip, FaultServer::Way::Reset);
       },
       "The pack 'Data.pack' is not updated: the download failed"},
  };
  // The silent and the dripping server do not finish by themselves within the test's bound, so the
  // limit has to come from the client's side.
  downloadTimeout = 3.0f;
  for (const Fault& fault : cases) {
    SCOPED_TRACE(fault.name);
    server.Clear();
    // A case may have left the address of its own FaultServer here, and that server is gone by the
    // next round.
    serverUrl.clear();
    FaultServer faults;
    fault.serve(*this, faults);
    // Taken after the case has built its offer, so that scratch files from that work are not
    // counted as the game's.
    const auto before = Snapshot(root, data());
    Launch(fw::ResourceMode::Updatable);
    eng::LogCapture log;
    ASSERT_TRUE(RunToPreload()) << "start-up went on within the test's bound";
    EXPECT_TRUE(log.Contains("Initial Resource Completed!", eng::LogLevel::Info));
    EXPECT_TRUE(LogHas(log, fault.logged)) << "no warning or error says '" << fault.logged << "'";
    EXPECT_EQ(Snapshot(root, data()), before) << "nothing is written outside the data folder";
    // The list may stay behind, as when it was fine and only a pack was bad; a pack or a partial
    // download may not.
    for (const std::string& name : UpdatedFiles()) {
      EXPECT_TRUE(name == "version_list.json") << "unexpected " << name;
    }
    EXPECT_EQ(ReadConfig(), "version 1") << "the game's own pack is read";
    // The game goes before the folder it works in, and the emptied folder lets the next case start
    // without an installed update.
    world.reset();
    fs::remove_all(data());
    fs::create_directories(data());
  }
}

}  // namespace
