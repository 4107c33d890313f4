// The framework's form: a component on the root node of every form instance the UI form manager built.
// It names the current opening (serial id, asset, group, depth) and leads to the logic. A closed
// instance keeps this component and gets a new serial id when it is opened again, so a holder that
// outlives an opening keeps the serial id and asks the manager (IsValidUIForm, HasUIForm) before use.
#pragma once

#include <any>
#include <string>

#include "engine/core/component.h"

namespace fw {

class UIFormLogic;
class UIGroup;
class UIManager;

class UIForm final : public eng::Component {
 public:
  int SerialId() const { return serialId_; }
  const std::string& UIFormAssetName() const { return assetName_; }
  UIGroup* GetUIGroup() const { return group_; }
  // 1 for the bottom form of its group, the group's form count for the top one.
  int DepthInUIGroup() const { return depthInGroup_; }
  bool PauseCoveredUIForm() const { return pauseCoveredUIForm_; }
  // Paused or covered by a form above it in its group.
  bool Paused() const { return paused_; }
  bool Covered() const { return covered_; }
  UIFormLogic* Logic() const { return logic_; }
  UIManager* Manager() const { return manager_; }
  // The user data of the current opening.
  const std::any& UserData() const { return userData_; }

 private:
  friend class UIManager;
  friend class UIGroup;
  int serialId_ = 0;
  std::string assetName_;
  UIGroup* group_ = nullptr;
  int depthInGroup_ = 0;
  bool pauseCoveredUIForm_ = false;
  bool paused_ = false;
  bool covered_ = false;
  UIFormLogic* logic_ = nullptr;
  UIManager* manager_ = nullptr;
  std::any userData_;
};

}  // namespace fw
