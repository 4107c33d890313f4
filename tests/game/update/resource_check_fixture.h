// The resource check of start-up driven frame by frame in a scene of its own, against an update
// server on loopback: the game's packs, the data folder, and what the game reads afterwards.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/assets/component_registry.h"
#include "engine/assets/prefab.h"
#include "engine/assets/prefab_instantiator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "framework/base/game_entry.h"
#include "framework/components/event_component.h"
#include "framework/components/framework_registration.h"
#include "framework/components/procedure_component.h"
#include "framework/components/resource_component.h"
#include "game/core/encrypt_load_resource_agent_helper.h"
#include "game/core/gf.h"
#include "game/procedures/check_resource_procedure.h"
#include "game/procedures/preload_procedure.h"
#include "game/procedures/procedures.h"
#include "support/pump_until.h"
#include "update_test_support.h"

namespace update_test {

using game::GF;

using fs::path;

inline const char* kStartScene = R"({
  "name": "GameFramework",
  "components": [
    {"type": "BaseComponent"}, {"type": "EventComponent"}, {"type": "ResourceComponent"},
    {"type": "WebRequestComponent"}, {"type": "FsmComponent"},
    {"type": "ProcedureComponent",
     "availableProcedureTypeNames": ["CheckResourceProcedure", "PreloadProcedure"],
     "entranceProcedureTypeName": "CheckResourceProcedure"}
  ]})";

// Every file under `root` but those under `except`, with its bytes.
inline std::map<std::string, std::string> Snapshot(const path& root, const path& except) {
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
inline int CheckErrors(const eng::LogCapture& log) {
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
    std::string signature;  // of listText, by the build's key unless a test changes it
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
    Relist(offer);
    return offer;
  }
  // The list's text and compressed form again, after the list was changed.
  void Relist(Offer& offer) {
    offer.listText = offer.list.ToJson();
    offer.listZip = update_test::ZipBytes(scratch(), {{"version_list.json", offer.listText}});
    offer.signature = update_test::Sign(offer.listText);
  }
  std::string VersionFileOf(const Offer& offer) const {
    return update_test::VersionFile(offer.list.internalResourceVersion, offer.listText, offer.listZip, offer.signature);
  }
  void Serve(const Offer& offer, bool versionFile = true, bool list = true, bool pack = true) {
    if (versionFile) server.Serve("version.txt", VersionFileOf(offer));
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
    context.updateServerUrl = serverUrl.empty() ? server.BaseUrl() : serverUrl;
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
  std::string serverUrl;  // another server than `server`, when set
  eng::ComponentRegistry registry;
  std::unique_ptr<eng::World> world;
};

}  // namespace update_test
