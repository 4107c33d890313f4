// The game's progress services over one settings store, as the user data component reaches them: GF's
// settings, config (50 coins to start with), data tables, event bus and data nodes, and the component
// on a world of its own. Header-only: it is for programs that link the game.
#pragma once

#include <string>

#include "engine/core/world.h"
#include "framework/config/config_manager.h"
#include "framework/data_node/data_node_manager.h"
#include "framework/data_table/data_table_manager.h"
#include "framework/event/event_manager.h"
#include "framework/resource/resource_manager.h"
#include "framework/setting/setting_manager.h"
#include "game/core/gf.h"
#include "game/progress/user_data_component.h"

namespace testing_support {

class ProgressServices {
 public:
  explicit ProgressServices(const std::string& path) {
    std::string error;
    config_.ParseData("\tDEFAULT_COINS\t\t50\n", error);
    opened_ = settings_.Open(path);
    game::GF::Setting = &settings_;
    game::GF::Config = &config_;
    game::GF::DataTable = &tables_;
    game::GF::Event = &events_;
    game::GF::DataNode = &nodes_;
    userData_ = world_.CreateNode("GF")->AddComponent<game::UserDataComponent>();
  }
  ~ProgressServices() { game::GF::ResetRegistry(); }
  ProgressServices(const ProgressServices&) = delete;
  ProgressServices& operator=(const ProgressServices&) = delete;

  // Whether the store was opened and read when the services were made.
  bool Opened() const { return opened_; }
  game::UserDataComponent& UserData() const { return *userData_; }
  fw::SettingManager& Settings() { return settings_; }

 private:
  fw::SettingManager settings_;
  bool opened_ = false;
  fw::EventManager events_;
  fw::ResourceManager resources_{"."};
  fw::ConfigManager config_{events_, resources_};
  fw::DataTableManager tables_{events_, resources_};
  fw::DataNodeManager nodes_;
  eng::World world_;
  game::UserDataComponent* userData_ = nullptr;
};

}  // namespace testing_support
