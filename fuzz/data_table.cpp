// A data table file of any of the game's row classes. The input's first line names the row class
// ("LevelTable"), the rest is the file; the corpus script writes the real tables that way.
#include <string>
#include <string_view>

#include "framework/data_table/data_row_registry.h"
#include "framework/data_table/data_table_manager.h"
#include "framework/event/event_manager.h"
#include "framework/resource/resource_manager.h"
#include "fuzz_support.h"
#include "game/data/data_row_types.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz::QuietLogs();
    game::RegisterDataRowTypes();
    return true;
  }();
  (void)ready;
  const std::string_view input = fuzz::AsText(data, size);
  const size_t newline = input.find('\n');
  if (newline == std::string_view::npos) return 0;
  const fw::DataRowType* type = fw::DataRowRegistry::Find(input.substr(0, newline));
  if (!type) return -1;  // keeps inputs that name no row class out of the corpus

  fw::EventManager events;
  fw::ResourceManager resources(fuzz::ScratchDir());
  fw::DataTableManager tables(events, resources);
  fw::DataTableBase* table = tables.CreateDataTable(*type);
  if (!table) return 0;
  std::string error;
  tables.ParseData(*table, input.substr(newline + 1), nullptr, error);
  return 0;
}
