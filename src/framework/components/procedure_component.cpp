/*
 * Keeps a static map from type names to factories and, on the first framework update, turns the
 * configured names into procedures, hands them to the procedure manager and starts the entrance
 * one. The factories and the FSM component must be registered by then.
 */
#include "framework/components/procedure_component.h"

#include "engine/core/log.h"
#include "framework/base/game_entry.h"
#include "framework/components/fsm_component.h"

namespace fw {

// A local static, made on first use, so factories can be registered even during static
// initialisation.
std::map<std::string, ProcedureComponent::Factory>& ProcedureComponent::Factories() {
  static std::map<std::string, Factory> factories;
  return factories;
}

bool ProcedureComponent::RegisterProcedureFactory(const std::string& typeName, Factory factory) {
  if (typeName.empty() || !factory) {
    eng::Log::Error("A procedure factory needs a type name and a function.");
    return false;
  }
  if (!Factories().emplace(typeName, std::move(factory)).second) {
    eng::Log::Error("Procedure type '{}' is registered already.", typeName);
    return false;
  }
  return true;
}

std::unique_ptr<ProcedureBase> ProcedureComponent::CreateProcedure(const std::string& typeName) {
  auto it = Factories().find(typeName);
  return it == Factories().end() ? nullptr : it->second();
}

void ProcedureComponent::OnFrameworkUpdate(float, float) {
  if (launched_) return;
  // Once only: a set-up that can not run is reported once, not every frame.
  launched_ = true;
  Launch();
}

// The procedures are all created before the manager is touched, so an unknown name or a missing
// entrance leaves it uninitialised.
bool ProcedureComponent::Launch() {
  auto* fsms = GameEntry::GetComponent<FsmComponent>();
  if (!fsms) {
    eng::Log::Error("Procedure component can not work without the FSM component.");
    return false;
  }
  std::vector<std::unique_ptr<ProcedureBase>> procedures;
  ProcedureBase* entrance = nullptr;
  for (const std::string& name : typeNames_) {
    std::unique_ptr<ProcedureBase> p = CreateProcedure(name);
    if (!p) {
      eng::Log::Error("Can not create procedure instance '{}'.", name);
      return false;
    }
    // Taken here because p is null after the move below; the procedure itself stays at the same
    // address.
    if (name == entranceName_) entrance = p.get();
    procedures.push_back(std::move(p));
  }
  if (!entrance) {
    eng::Log::Error("Entrance procedure '{}' is not in the procedure list.", entranceName_);
    return false;
  }
  if (!manager_->Initialize(fsms->Manager(), std::move(procedures))) return false;
  return manager_->StartProcedure(entrance);
}

void ProcedureComponent::OnFrameworkShutdown() {
  // The machine lives in the FSM manager; drop it there so no pointer to it outlives it here.
  if (auto* fsms = GameEntry::GetComponent<FsmComponent>()) fsms->Manager().Destroy(ProcedureManager::kFsmName);
  // A fresh manager and a cleared flag let the next framework update launch again from the stored
  // names.
  manager_ = std::make_unique<ProcedureManager>();
  launched_ = false;
}

}  // namespace fw
