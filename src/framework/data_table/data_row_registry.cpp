#include "framework/data_table/data_row_registry.h"

#include <deque>

#include "engine/core/log.h"

namespace fw {
namespace {

// A deque keeps the entries where they are, so Find's pointers stay valid as classes are added.
std::deque<DataRowType>& Types() {
  static std::deque<DataRowType> types;
  return types;
}

}  // namespace

const DataRowType* DataRowRegistry::Find(std::string_view className) {
  for (const DataRowType& t : Types()) {
    if (t.name == className) return &t;
  }
  return nullptr;
}

const DataRowType* DataRowRegistry::Find(std::type_index type) {
  for (const DataRowType& t : Types()) {
    if (t.type == type) return &t;
  }
  return nullptr;
}

bool DataRowRegistry::Add(DataRowType type) {
  const DataRowType* byName = Find(type.name);
  const DataRowType* byType = Find(type.type);
  if (byName && byName == byType) return true;
  if (type.name.empty() || byName || byType) {
    eng::Log::Error("Can not register data row type '{}': the name or the class is already registered.", type.name);
    return false;
  }
  Types().push_back(std::move(type));
  return true;
}

}  // namespace fw
