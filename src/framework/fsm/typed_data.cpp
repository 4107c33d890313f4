/*
 * Stores values as std::any under their text and remembers the names whose type mismatch has been
 * logged. Writing, erasing or clearing a value also forgets its name there, so a mismatch on the
 * next value is logged again.
 */
#include "framework/fsm/typed_data.h"

#include "engine/core/log.h"

namespace fw {

bool TypedDataStore::Erase(std::string_view name) {
  auto it = values_.find(name);
  if (it == values_.end()) return false;
  values_.erase(it);
  if (auto seen = reported_.find(name); seen != reported_.end()) reported_.erase(seen);
  return true;
}

void TypedDataStore::Clear() {
  values_.clear();
  reported_.clear();
}

std::any& TypedDataStore::Slot(std::string_view name) {
  if (auto seen = reported_.find(name); seen != reported_.end()) reported_.erase(seen);
  auto it = values_.find(name);
  if (it == values_.end()) it = values_.emplace(std::string(name), std::any()).first;
  return it->second;
}

const std::any* TypedDataStore::FindSlot(std::string_view name) const {
  auto it = values_.find(name);
  return it == values_.end() ? nullptr : &it->second;
}

void TypedDataStore::ReportOtherType(std::string_view domain, std::string_view name, const std::type_info& held,
                                     const std::type_info& wanted) const {
  // emplace adds nothing when the name is already in the set, so repeated reads of one value stop
  // here after the first message.
  if (!reported_.emplace(name).second) return;
  eng::Log::Error("{} '{}' holds a {} where a {} is read; it reads as absent.", domain, name, held.name(),
                  wanted.name());
}

}  // namespace fw
