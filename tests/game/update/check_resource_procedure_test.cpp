// The resource check at start-up, against an update server on loopback: what reaches the data
// folder, what is read afterwards, and that start-up goes on to the preload whatever the server does.
#include "resource_check_fixture.h"

namespace {

using game::GF;
using update_test::CheckErrors;
using update_test::ResourceCheck;
using update_test::Snapshot;
namespace fs = update_test::fs;

TEST_F(ResourceCheck, PackageModeChecksTheLocalPacksWithoutAnyWebRequest) {
  // A newer version is on offer on purpose, so that any contact with the server would show up as a
  // request or as version 2 being read.
  Serve(MakeOffer(2, "version 2"));
  Launch(fw::ResourceMode::Package);
  eng::LogCapture log;
  ASSERT_TRUE(RunToPreload());
  EXPECT_TRUE(server.Requested().empty());
  EXPECT_EQ(CheckErrors(log), 0);
  EXPECT_TRUE(log.Contains("Initial Resource Completed!", eng::LogLevel::Info));
  EXPECT_EQ(ReadConfig(), "version 1");
  // Not even the folder for downloaded packs is created in this mode.
  EXPECT_FALSE(fs::exists(updated()));
}

TEST_F(ResourceCheck, PackageModeReportsADamagedPackAndGoesOn) {
  std::string pack = update_test::ReadFile(build() / "Data.pack");
  // Changing one byte in the middle keeps the length, so only a check of the content can notice.
  // The version list was written earlier and still describes the undamaged pack.
  pack[pack.size() / 2] ^= 0x5A;
  update_test::WriteFile(build() / "Data.pack", pack);
  Launch(fw::ResourceMode::Package);
  eng::LogCapture log;
  ASSERT_TRUE(RunToPreload());
  // The damage is reported once and does not stop the start.
  EXPECT_EQ(CheckErrors(log), 1);
  EXPECT_TRUE(server.Requested().empty());
}

TEST_F(ResourceCheck, ANewerVersionReplacesThePacksAndStartUpGoesOn) {
  const Offer offer = MakeOffer(2, "version 2");
  Serve(offer);
  // Kept from before the launch, to show afterwards that the update left the shipped pack alone.
  const std::string shipped = update_test::ReadFile(build() / "Data.pack");
  Launch(fw::ResourceMode::Updatable);
  eng::LogCapture log;
  ASSERT_TRUE(RunToPreload());

  EXPECT_TRUE(log.Contains("当前为热更新模式, Web请求最新版本号...", eng::LogLevel::Info));
  EXPECT_TRUE(log.Contains("CheckVersionList:NeedUpdate", eng::LogLevel::Info));
  EXPECT_TRUE(log.Contains("更新资源列表文件...", eng::LogLevel::Info));
  EXPECT_TRUE(log.Contains("资源更新结果:true", eng::LogLevel::Info));
  EXPECT_TRUE(log.Contains("Initial Resource Completed!", eng::LogLevel::Info));
  EXPECT_EQ(CheckErrors(log), 0);
  // The exact set also rules out left-over zip archives and temporary files.
  EXPECT_EQ(UpdatedFiles(), (std::set<std::string>{"Data.pack", "version_list.json"}));
  // What is stored is the unpacked pack, not the zip that was served.
  EXPECT_EQ(update_test::ReadFile(updated() / "Data.pack"), offer.pack);
  EXPECT_EQ(update_test::ReadFile(updated() / "version_list.json"), offer.listText);
  EXPECT_EQ(update_test::ReadFile(build() / "Data.pack"), shipped) << "the game's own packs are never written";
  // Both folders now hold a Data.pack, so reading version 2 shows that the downloaded one is
  // preferred.
  EXPECT_EQ(ReadConfig(), "version 2");
}

TEST_F(ResourceCheck, AnEqualInternalVersionSkipsTheListDownload) {
  // The build made in SetUp also has internal version 1, so the server has nothing newer.
  const Offer offer = MakeOffer(1, "version 1");
  Serve(offer);
  Launch(fw::ResourceMode::Updatable);
  eng::LogCapture log;
  ASSERT_TRUE(RunToPreload());
  // Comparing the whole request list proves that neither the version list nor a pack was fetched
  // after the version file.
  EXPECT_EQ(server.Requested(), (std::vector<std::string>{"/orerush/version.txt"}));
  EXPECT_TRUE(log.Contains("CheckVersionList:Updated", eng::LogLevel::Info));
  EXPECT_TRUE(log.Contains("资源已是最新,无需更新.", eng::LogLevel::Info));
  EXPECT_FALSE(log.Contains("更新资源列表文件...", eng::LogLevel::Info));
  EXPECT_EQ(ReadConfig(), "version 1");
}

TEST_F(ResourceCheck, AServerThatCanNotHelpLeavesTheLocalPacksIntact) {
  struct Case {
    const char* name;
    std::function<void(ResourceCheck&)> serve;
  };
  const Case cases[] = {
      {"nothing there (404)", [](ResourceCheck&) {}},
      {"garbage instead of the version file",
       [](ResourceCheck& t) { t.server.Serve("version.txt", "<html>Welcome to our portal</html>"); }},
      {"a version file without the list", [](ResourceCheck& t) { t.Serve(t.MakeOffer(2, "version 2"), true, false); }},
      {"a truncated pack",
       [](ResourceCheck& t) {
         Offer offer = t.MakeOffer(2, "version 2");
         // The last argument holds the pack back, so the version file and the list are in order
         // and the shortened archive served next is the only fault.
         t.Serve(offer, true, true, false);
         t.server.Serve("Android/Data.pack.zip", offer.packZip.substr(0, offer.packZip.size() - 40));
       }},
      {"a pack with a wrong hash",
       [](ResourceCheck& t) {
         Offer offer = t.MakeOffer(2, "version 2");
         // The list was made from the intact archive, so the flipped bit leaves the length right
         // and the hash wrong.
         offer.packZip[offer.packZip.size() / 2] ^= 0x01;
         t.Serve(offer);
       }},
      {"a list naming ../x",
       [](ResourceCheck& t) {
         // The entry goes in through `edit`, before the list is turned into text and signed. The
         // list therefore passes its own checks and only the pack's name is left to object to.
         Offer offer = t.MakeOffer(2, "version 2", [&t](Offer& o) {
           o.list.packs.push_back(update_test::Describe(t.scratch(), "../x", o.pack));
         });
         t.Serve(offer);
         // Android/../x.pack.zip resolves to this path, so a download would find its file if the
         // name were accepted.
         t.server.Serve("x.pack.zip", offer.packZip);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Clear();
    c.serve(*this);
    // Taken after the offer is built, because building one is given the scratch folder to work in,
    // and that lies inside the compared tree.
    const auto before = Snapshot(root, data());
    Launch(fw::ResourceMode::Updatable);
    eng::LogCapture log;
    ASSERT_TRUE(RunToPreload());
    EXPECT_TRUE(log.Contains("Initial Resource Completed!", eng::LogLevel::Info));
    EXPECT_EQ(Snapshot(root, data()), before) << "nothing is written outside the data folder";
    for (const std::string& name : UpdatedFiles()) {
      // A list that passed its checks may stay behind, but no pack may, whichever case ran.
      EXPECT_TRUE(name == "version_list.json") << "unexpected " << name;
    }
    EXPECT_EQ(ReadConfig(), "version 1");
    // The world goes first, so nothing is still running on the data folder when it is deleted. The
    // empty folder keeps one case's downloads out of the next.
    world.reset();
    fs::remove_all(data());
    fs::create_directories(data());
  }
}

TEST_F(ResourceCheck, AGarbledVersionFileIsReportedAsSuch) {
  server.Serve("version.txt", "not json");
  Launch(fw::ResourceMode::Updatable);
  eng::LogCapture log;
  ASSERT_TRUE(RunToPreload());
  // The file arrives without trouble, so the log has to name the parsing as the cause and not the
  // network.
  EXPECT_TRUE(log.Contains("热更失败: 解析version.txt信息失败!", eng::LogLevel::Error));
}

TEST_F(ResourceCheck, AnOlderDownloadNeverShadowsTheNewerPacksOfTheGame) {
  // A previous run downloaded version 2; this install of the game brings version 3.
  WriteList(updated(), 2, "version 2");
  // This replaces the version 1 build from SetUp. Nothing is served in this test, so the choice
  // between 2 and 3 rests on the two local lists.
  MakeBuild(3, "version 3");
  Launch(fw::ResourceMode::Updatable);
  eng::LogCapture log;
  ASSERT_TRUE(RunToPreload());
  // The outdated download is deleted, not merely passed over.
  EXPECT_FALSE(fs::exists(updated() / "Data.pack"));
  EXPECT_EQ(ReadConfig(), "version 3");
}

// However many downloads stall, start-up waits for the update server no longer than the update
// deadline in all, then goes on with the game's own packs.
TEST_F(ResourceCheck, AStalledServerHoldsStartUpNoLongerThanTheUpdateDeadline) {
  struct Case {
    const char* name;
    std::function<void(ResourceCheck&)> serve;
  };
  const Case cases[] = {
      {"the version file stalls", [](ResourceCheck& t) { t.server.Stall("version.txt"); }},
      {"the version list stalls",
       [](ResourceCheck& t) {
         // Only the version file is served normally, which takes the check as far as the list
         // before it stalls.
         t.Serve(t.MakeOffer(2, "version 2"), true, false, false);
         t.server.Stall("Android/version_list.json.zip");
       }},
      {"four packs stall",
       [](ResourceCheck& t) {
         // Data is already listed, so three more entries make four packs. With a limit for each
         // download alone, their waits could add up to 4 x 60 s.
         const Offer offer = t.MakeOffer(2, "version 2", [&t](Offer& o) {
           for (const char* name : {"Audio", "Scenes", "Prefabs"}) {
             o.list.packs.push_back(update_test::Describe(t.scratch(), name, o.pack));
           }
         });
         t.Serve(offer, true, true, false);
         for (const char* name : {"Data", "Audio", "Scenes", "Prefabs"}) {
           t.server.Stall(std::string("Android/") + name + ".pack.zip");
         }
       }},
  };
  // Each download alone may take a minute; the whole check a quarter of a second of frames.
  downloadTimeout = 60.0f;
  updateDeadline = 0.25f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Clear();
    c.serve(*this);
    Launch(fw::ResourceMode::Updatable);
    eng::LogCapture log;
    // The counter runs on across launches, so it is reset for each case.
    frames = 0;
    ASSERT_TRUE(RunToPreload());
    EXPECT_TRUE(log.Contains("update deadline", eng::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("Initial Resource Completed!", eng::LogLevel::Info));
    // The limit is 0.25 s plus ten frames, that is 15 + 10 = 25 frames at 1/60 s each.
    EXPECT_LE(frames * kFrameSeconds, updateDeadline + 10 * kFrameSeconds) << "frames of game time, not wall time";
    EXPECT_EQ(ReadConfig(), "version 1");
    world.reset();
    fs::remove_all(data());
    fs::create_directories(data());
  }
}

// The download matched the version list, yet it is no archive (say, the server packed the wrong
// bytes): it is read once, deleted, and the game's own pack serves this start and the next.
TEST_F(ResourceCheck, ADownloadedPackThatDoesNotOpenIsDroppedForTheGamesOwn) {
  // The replaced pack gets a matching length, hash code and SHA-256, so it passes verification and
  // fails only when it is opened as an archive.
  const Offer offer = MakeOffer(2, "version 2", [](Offer& o) {
    o.pack = std::string(400, 'x');
    o.list.packs[0].length = static_cast<int32_t>(o.pack.size());
    o.list.packs[0].hashCode = fw::PackHashCode(o.pack);
    o.list.packs[0].sha256 = fw::Sha256Hex(o.pack);
  });
  Offer served = offer;
  // MakeOffer zips the pack before it calls `edit`, so the archive still holds the original. It is
  // made again here, its own length and hash follow, and Relist then renews the list's text and
  // signature.
  served.packZip = update_test::ZipBytes(scratch(), {{"Data.pack", offer.pack}});
  served.list.packs[0].zipLength = static_cast<int32_t>(served.packZip.size());
  served.list.packs[0].zipHashCode = fw::PackHashCode(served.packZip);
  Relist(served);
  Serve(served);
  Launch(fw::ResourceMode::Updatable);
  eng::LogCapture log;
  ASSERT_TRUE(RunToPreload());
  ASSERT_TRUE(log.Contains("资源更新结果:true", eng::LogLevel::Info)) << "the download itself was verified";
  ASSERT_TRUE(fs::exists(updated() / "Data.pack"));

  // Reading is what opens the pack, so the error and the deletion checked below exist only after
  // this call.
  EXPECT_EQ(ReadConfig(), "version 1");
  EXPECT_TRUE(log.Contains("is unusable", eng::LogLevel::Error));
  EXPECT_FALSE(fs::exists(updated() / "Data.pack"));

  // The next start, with the server gone quiet, reads the game's own pack at once.
  world.reset();
  // The data folder is kept this time, unlike in the loops above, so the second start meets
  // whatever the first one left there.
  server.Clear();
  Launch(fw::ResourceMode::Updatable);
  ASSERT_TRUE(RunToPreload());
  EXPECT_EQ(ReadConfig(), "version 1");
}

}  // namespace
