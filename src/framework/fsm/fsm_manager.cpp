/*
 * Owns machines under unique names, looked up by a linear search, and updates the running ones in
 * list order.
 */
#include "framework/fsm/fsm_manager.h"

#include <algorithm>

namespace fw {

bool FsmManager::Add(std::unique_ptr<FsmBase> fsm) {
  if (!fsm) return false;
  if (Get(fsm->Name())) {
    eng::Log::Error("Already exist FSM '{}'.", fsm->Name());
    return false;
  }
  fsms_.push_back(std::move(fsm));
  return true;
}

FsmBase* FsmManager::Get(const std::string& name) const {
  for (auto& f : fsms_) {
    if (f->Name() == name) return f.get();
  }
  return nullptr;
}

bool FsmManager::Destroy(const std::string& name) {
  auto it = std::find_if(fsms_.begin(), fsms_.end(), [&](const auto& f) { return f->Name() == name; });
  if (it == fsms_.end()) return false;
  // Taken out of the list before Shutdown, so the state callbacks already see the name as free and
  // may add or destroy machines.
  std::unique_ptr<FsmBase> doomed = std::move(*it);
  fsms_.erase(it);
  doomed->Shutdown();
  return true;
}

void FsmManager::Update(float elapseSeconds, float realElapseSeconds) {
  // By index: a state may create or destroy machines while it updates.
  for (size_t i = 0; i < fsms_.size(); ++i) {
    FsmBase* f = fsms_[i].get();
    // The size is read again on each pass, so a machine added and started during this update still
    // runs in it.
    if (f->IsRunning()) f->Update(elapseSeconds, realElapseSeconds);
  }
}

void FsmManager::Shutdown() {
  while (!fsms_.empty()) {
    std::unique_ptr<FsmBase> f = std::move(fsms_.back());
    // Machines go in reverse list order, and one added by a shutdown callback is shut down too.
    fsms_.pop_back();
    f->Shutdown();
  }
}

}  // namespace fw
