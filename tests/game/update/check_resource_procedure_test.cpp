// The resource check at start-up, against an update server on loopback: what reaches the data
// folder, what is read afterwards, and that start-up goes on to the preload whatever the server does.
#include "game/shell/check_resource_procedure.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "engine/assets/component_registry.h"
#include "engine/assets/prefab.h"
#include "engine/assets/prefab_instantiator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "framework/base/framework_registration.h"
#include "framework/base/game_entry.h"
#include "framework/components/event_component.h"
#include "framework/components/procedure_component.h"
#include "framework/components/resource_component.h"
#include "game/shell/encrypt_load_resource_agent_helper.h"
#include "game/shell/gf.h"
#include "game/shell/preload_procedure.h"
#include "game/shell/procedures.h"
#include "support/pump_until.h"
#include "update_test_support.h"

namespace {

using game::GF;
using update_test::fs::path;
namespace fs = update_test::fs;

const char* kStartScene = R"({
  "name": "GameFramework",
  "components": [
    {"type": "BaseComponent"}, {"type": "EventComponent"}, {"type": "ResourceComponent"},
    {"type": "WebRequestComponent"}, {"type": "FsmComponent"},
    {"type": "ProcedureComponent",
     "availableProcedureTypeNames": ["CheckResourceProcedure", "PreloadProcedure"],
     "entranceProcedureTypeName": "CheckResourceProcedure"}
  ]})";

// Every file under `root` but those under `except`, with its bytes.
std::map<std::string, std::string> Snapshot(const path& root, const path& except) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string p = entry.path().string();
    if (p.starts_with(except.string() + "/")) continue;
    files[p] = update_test::ReadFile(entry.path());
  }
  return files;
}

// Errors of the resource check; the preload complains too, as this scene has no data services.
int CheckErrors(const eng::LogCapture& log) {
  int count = 0;
  for (const auto& entry : log.Entries()) {
    count += entry.level == eng::LogLevel::Error && !entry.text.starts_with("Preload:");
  }
  return count;
}

class ResourceCheck : public ::testing::Test {
 public:  // the table of server cases below reaches the fixture
  void SetUp() override {
    ASSERT_TRUE(fw::RegisterFrameworkComponents(registry));
    game::RegisterProcedures();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = fs::temp_directory_path() / ("orerush_update_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(root);
    fs::create_directories(scratch());
    fs::create_directories(data());
    MakeBuild(1, "version 1");
  }
  void TearDown() override {
    world.reset();
    GF::ResetRegistry();
    fw::GameEntry::SetContext({});
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  path build() const { return root / "build"; }
  path data() const { return root / "data"; }
  path updated() const { return data() / "packs"; }
  path scratch() const { return root / "scratch"; }

  // The packs that came with the game: one "Data" pack of internal resource version `version`.
  void MakeBuild(int32_t version, const std::string& config) { WriteList(build(), version, config); }
  void WriteList(const path& folder, int32_t version, const std::string& config) {
    const std::string pack = update_test::DataPack(scratch(), config);
    update_test::WriteFile(folder / "Data.pack", pack);
    fw::PackVersionList list;
    list.internalResourceVersion = version;
    list.packs = {update_test::Describe(scratch(), "Data", pack)};
    update_test::WriteFile(folder / "version_list.json", list.ToJson());
  }

  struct Offer {
    std::string pack;     // the stored (scrambled) pack
    std::string packZip;  // its compressed form as served
    fw::PackVersionList list;
    std::string listText;
    std::string listZip;
  };
  // The update server's version `version`, whose Data pack holds `config`; `edit` may change it
  // before the version file is made from it.
  Offer MakeOffer(int32_t version, const std::string& config, const std::function<void(Offer&)>& edit = {}) {
    Offer offer;
    offer.pack = update_test::DataPack(scratch(), config);
    offer.packZip = update_test::ZipBytes(scratch(), {{"Data.pack", offer.pack}});
    offer.list.internalResourceVersion = version;
    offer.list.packs = {update_test::Describe(scratch(), "Data", offer.pack)};
    if (edit) edit(offer);
    offer.listText = offer.list.ToJson();
    offer.listZip = update_test::ZipBytes(scratch(), {{"version_list.json", offer.listText}});
    return offer;
  }
  void Serve(const Offer& offer, bool versionFile = true, bool list = true, bool pack = true) {
    if (versionFile)
      server.Serve("version.txt",
                   update_test::VersionFile(offer.list.internalResourceVersion, offer.listText, offer.listZip));
    if (list) server.Serve("Android/version_list.json.zip", offer.listZip);
    if (pack) server.Serve("Android/Data.pack.zip", offer.packZip);
  }

  void Launch(fw::ResourceMode mode) {
    world = std::make_unique<eng::World>();
    fw::FrameworkContext context;
    context.world = world.get();
    context.dataDir = data().string();
    context.assetsRoot = build().string();
    context.resourceMode = mode;
    context.updateServerUrl = server.BaseUrl();
    context.updateDownloadTimeoutSeconds = downloadTimeout;
    context.updateCheckDeadlineSeconds = updateDeadline;
    fw::GameEntry::SetContext(context);
    auto prefab = eng::Prefab::Parse(kStartScene, "Launcher.scene");
    ASSERT_TRUE(prefab);
    ASSERT_NE(eng::PrefabInstantiator(registry).Instantiate(*prefab, *world), nullptr);
    GF::Event = &fw::GameEntry::GetComponent<fw::EventComponent>()->Manager();
    GF::Resource = &fw::GameEntry::GetComponent<fw::ResourceComponent>()->Manager();
    GF::Resource->SetLoadResourceAgentHelper(std::make_unique<game::EncryptLoadResourceAgentHelper>());
  }

  // Frames until the preload is entered (downloads run on a thread, so the wait is bounded).
  bool RunToPreload() {
    auto* procedures = fw::GameEntry::GetComponent<fw::ProcedureComponent>();
    return testing_support::PumpUntil([&] {
      world->Step(kFrameSeconds);
      ++frames;
      return dynamic_cast<game::PreloadProcedure*>(procedures->CurrentProcedure()) != nullptr;
    });
  }

  // The first line of the game configuration as the game reads it now.
  std::string ReadConfig() {
    std::string text = "(not read)";
    fw::LoadAssetCallbacks callbacks;
    callbacks.success = [&](const std::string&, const std::string& bytes, float, const void*) {
      text = bytes.substr(0, bytes.find('\n'));
    };
    callbacks.failure = [&](const std::string&, const std::string& error, const void*) { text = error; };
    GF::Resource->LoadAsset("Assets/MainGame/Config/GameConfig.txt", std::move(callbacks));
    GF::Resource->Update();
    return text;
  }

  std::set<std::string> UpdatedFiles() const {
    std::set<std::string> names;
    std::error_code ec;
    for (auto it = fs::directory_iterator(updated(), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
      names.insert(it->path().filename().string());
    }
    return names;
  }

  static constexpr float kFrameSeconds = 1.0f / 60.0f;
  float downloadTimeout = 2.0f;
  float updateDeadline = 15.0f;
  int frames = 0;
  path root;
  update_test::UpdateServer server;
  eng::ComponentRegistry registry;
  std::unique_ptr<eng::World> world;
};

TEST_F(ResourceCheck, PackageModeChecksTheLocalPacksWithoutAnyWebRequest) {
  Serve(MakeOffer(2, "version 2"));
  Launch(fw::ResourceMode::Package);
  eng::LogCapture log;
  ASSERT_TRUE(RunToPreload());
  EXPECT_TRUE(server.Requested().empty());
  EXPECT_EQ(CheckErrors(log), 0);
  EXPECT_TRUE(log.Contains("Initial Resource Completed!", eng::LogLevel::Info));
  EXPECT_EQ(ReadConfig(), "version 1");
  EXPECT_FALSE(fs::exists(updated()));
}

TEST_F(ResourceCheck, PackageModeReportsADamagedPackAndGoesOn) {
  std::string pack = update_test::ReadFile(build() / "Data.pack");
  pack[pack.size() / 2] ^= 0x5A;
  update_test::WriteFile(build() / "Data.pack", pack);
  Launch(fw::ResourceMode::Package);
  eng::LogCapture log;
  ASSERT_TRUE(RunToPreload());
  EXPECT_EQ(CheckErrors(log), 1);
  EXPECT_TRUE(server.Requested().empty());
}

TEST_F(ResourceCheck, ANewerVersionReplacesThePacksAndStartUpGoesOn) {
  const Offer offer = MakeOffer(2, "version 2");
  Serve(offer);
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
  EXPECT_EQ(UpdatedFiles(), (std::set<std::string>{"Data.pack", "version_list.json"}));
  EXPECT_EQ(update_test::ReadFile(updated() / "Data.pack"), offer.pack);
  EXPECT_EQ(update_test::ReadFile(updated() / "version_list.json"), offer.listText);
  EXPECT_EQ(update_test::ReadFile(build() / "Data.pack"), shipped) << "the game's own packs are never written";
  EXPECT_EQ(ReadConfig(), "version 2");
}

TEST_F(ResourceCheck, AnEqualInternalVersionSkipsTheListDownload) {
  const Offer offer = MakeOffer(1, "version 1");
  Serve(offer);
  Launch(fw::ResourceMode::Updatable);
  eng::LogCapture log;
  ASSERT_TRUE(RunToPreload());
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
         t.Serve(offer, true, true, false);
         t.server.Serve("Android/Data.pack.zip", offer.packZip.substr(0, offer.packZip.size() - 40));
       }},
      {"a pack with a wrong hash",
       [](ResourceCheck& t) {
         Offer offer = t.MakeOffer(2, "version 2");
         offer.packZip[offer.packZip.size() / 2] ^= 0x01;
         t.Serve(offer);
       }},
      {"a list naming ../x",
       [](ResourceCheck& t) {
         Offer offer = t.MakeOffer(2, "version 2", [&t](Offer& o) {
           o.list.packs.push_back(update_test::Describe(t.scratch(), "../x", o.pack));
         });
         t.Serve(offer);
         t.server.Serve("x.pack.zip", offer.packZip);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Clear();
    c.serve(*this);
    const auto before = Snapshot(root, data());
    Launch(fw::ResourceMode::Updatable);
    eng::LogCapture log;
    ASSERT_TRUE(RunToPreload());
    EXPECT_TRUE(log.Contains("Initial Resource Completed!", eng::LogLevel::Info));
    EXPECT_EQ(Snapshot(root, data()), before) << "nothing is written outside the data folder";
    for (const std::string& name : UpdatedFiles()) {
      EXPECT_TRUE(name == "version_list.json") << "unexpected " << name;
    }
    EXPECT_EQ(ReadConfig(), "version 1");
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
  EXPECT_TRUE(log.Contains("热更失败: 解析version.txt信息失败!", eng::LogLevel::Error));
}

TEST_F(ResourceCheck, AnOlderDownloadNeverShadowsTheNewerPacksOfTheGame) {
  // A previous run downloaded version 2; this install of the game brings version 3.
  WriteList(updated(), 2, "version 2");
  MakeBuild(3, "version 3");
  Launch(fw::ResourceMode::Updatable);
  eng::LogCapture log;
  ASSERT_TRUE(RunToPreload());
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
         t.Serve(t.MakeOffer(2, "version 2"), true, false, false);
         t.server.Stall("Android/version_list.json.zip");
       }},
      {"four packs stall",
       [](ResourceCheck& t) {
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
    frames = 0;
    ASSERT_TRUE(RunToPreload());
    EXPECT_TRUE(log.Contains("update deadline", eng::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("Initial Resource Completed!", eng::LogLevel::Info));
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
  const Offer offer = MakeOffer(2, "version 2", [](Offer& o) {
    o.pack = std::string(400, 'x');
    o.list.packs[0].length = static_cast<int32_t>(o.pack.size());
    o.list.packs[0].hashCode = fw::PackHashCode(o.pack);
  });
  Offer served = offer;
  served.packZip = update_test::ZipBytes(scratch(), {{"Data.pack", offer.pack}});
  served.list.packs[0].zipLength = static_cast<int32_t>(served.packZip.size());
  served.list.packs[0].zipHashCode = fw::PackHashCode(served.packZip);
  served.listText = served.list.ToJson();
  served.listZip = update_test::ZipBytes(scratch(), {{"version_list.json", served.listText}});
  Serve(served);
  Launch(fw::ResourceMode::Updatable);
  eng::LogCapture log;
  ASSERT_TRUE(RunToPreload());
  ASSERT_TRUE(log.Contains("资源更新结果:true", eng::LogLevel::Info)) << "the download itself was verified";
  ASSERT_TRUE(fs::exists(updated() / "Data.pack"));

  EXPECT_EQ(ReadConfig(), "version 1");
  EXPECT_TRUE(log.Contains("is unusable", eng::LogLevel::Error));
  EXPECT_FALSE(fs::exists(updated() / "Data.pack"));

  // The next start, with the server gone quiet, reads the game's own pack at once.
  world.reset();
  server.Clear();
  Launch(fw::ResourceMode::Updatable);
  ASSERT_TRUE(RunToPreload());
  EXPECT_EQ(ReadConfig(), "version 1");
}

}  // namespace
