// The procedure state machine as a framework service. The scene names the procedures by class name
// (ProcedureTypeNames) and the one to start with (EntranceProcedureTypeName); the game registers a
// factory for every class name before the start scene loads:
//   fw::ProcedureComponent::RegisterProcedure<game::LunchProcedure>("LunchProcedure");
// The machine is built inside the state machine component and started at the entrance on this
// component's first framework update.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/framework_component.h"
#include "framework/procedure/procedure_manager.h"

namespace fw {

class ProcedureComponent final : public FrameworkComponent {
 public:
  using Factory = std::function<std::unique_ptr<ProcedureBase>()>;

  // False (logged) when the name is taken; the first registration stays.
  static bool RegisterProcedureFactory(const std::string& typeName, Factory factory);
  template <typename T>
  static bool RegisterProcedure(const std::string& typeName) {
    return RegisterProcedureFactory(typeName, [] { return std::make_unique<T>(); });
  }
  // Null for a name nothing registered.
  static std::unique_ptr<ProcedureBase> CreateProcedure(const std::string& typeName);

  int Priority() const override { return priority::kProcedure; }
  void OnFrameworkUpdate(float elapseSeconds, float realElapseSeconds) override;
  void OnFrameworkShutdown() override;

  const std::vector<std::string>& ProcedureTypeNames() const { return typeNames_; }
  void SetProcedureTypeNames(std::vector<std::string> names) { typeNames_ = std::move(names); }
  const std::string& EntranceProcedureTypeName() const { return entranceName_; }
  void SetEntranceProcedureTypeName(std::string name) { entranceName_ = std::move(name); }

  ProcedureManager& Manager() { return *manager_; }
  ProcedureBase* CurrentProcedure() const { return manager_->CurrentProcedure(); }
  float CurrentProcedureTime() const { return manager_->CurrentProcedureTime(); }
  template <typename T>
  T* GetProcedure() const {
    return manager_->GetProcedure<T>();
  }

 private:
  // Builds and starts the machine; false (logged) when the scene's set-up can not run.
  bool Launch();

  static std::map<std::string, Factory>& Factories();

  std::vector<std::string> typeNames_;
  std::string entranceName_;
  std::unique_ptr<ProcedureManager> manager_ = std::make_unique<ProcedureManager>();
  bool launched_ = false;
};

}  // namespace fw
