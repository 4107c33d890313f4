// Keeps every state machine by name and updates the running ones once a frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/fsm/fsm.h"

namespace fw {

class FsmManager {
 public:
  ~FsmManager() { Shutdown(); }

  // Takes the machine; false (and it is destroyed) when the name is taken.
  bool Add(std::unique_ptr<FsmBase> fsm);
  FsmBase* Get(const std::string& name) const;
  bool Destroy(const std::string& name);
  size_t Count() const { return fsms_.size(); }

  void Update(float elapseSeconds, float realElapseSeconds);
  void Shutdown();

 private:
  std::vector<std::unique_ptr<FsmBase>> fsms_;
};

}  // namespace fw
