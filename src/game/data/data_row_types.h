// The game's eight row classes, registered by class name so a table is loaded by name alone.
#pragma once

namespace game {

// Safe to call more than once; DataTableExtension::LoadDataTable calls it before every lookup.
void RegisterDataRowTypes();

}  // namespace game
