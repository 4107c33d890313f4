// Entity logics for the manager tests: they write every lifecycle call into one journal.
#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/assets/field_reader.h"
#include "framework/entity/entity.h"
#include "framework/entity/entity_logic.h"

namespace entity_test {

// Turns entity callbacks into text lines that a test can compare in order. The lifecycle overrides
// other than OnUpdate call the base first, then record what happened and add "<entity id> <what>"
// to one journal that lives as long as the process. All probes share it, so a test comparing the
// whole journal has to clear it first. Counters and elapse lists stay with the single probe.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class ProbeLogic : public fw::EntityLogic {
 public:
  std::string label = "probe";  // may be set in an asset file
  int inits = 0;
  int shows = 0;
  int hides = 0;
  std::vector<float> elapses;
  std::vector<float> realElapses;
  std::any lastShowData;
  bool lastHideWasShutdown = false;
  std::function<void(ProbeLogic&)> onShow;  // runs inside OnShow, after the base

  void OnInit(const std::any& userData) override {
    fw::EntityLogic::OnInit(userData);
    ++inits;
    Note("init");
  }
  void OnShow(const std::any& userData) override {
    fw::EntityLogic::OnShow(userData);
    ++shows;
    lastShowData = userData;
    Note("show");
    // Runs last, so the hook already sees this show counted, stored and in the journal. Calling an
    // empty std::function would throw, hence the test.
    if (onShow) onShow(*this);
  }
  void OnHide(bool isShutdown, const std::any& userData) override {
    fw::EntityLogic::OnHide(isShutdown, userData);
    ++hides;
    lastHideWasShutdown = isShutdown;
    Note("hide");
  }
  // Writes nothing to the journal, so frames do not crowd out lifecycle lines. Both lists grow
  // together, which makes index i in each belong to the same update.
  void OnUpdate(float elapse, float realElapse) override {
    elapses.push_back(elapse);
    realElapses.push_back(realElapse);
  }
  void OnAttached(fw::EntityLogic& child, eng::Node& parentNode, const std::any& userData) override {
    fw::EntityLogic::OnAttached(child, parentNode, userData);
    Note("attached " + std::to_string(child.Entity()->Id()) + " at " + parentNode.Name());
  }
  void OnDetached(fw::EntityLogic& child, const std::any& userData) override {
    fw::EntityLogic::OnDetached(child, userData);
    Note("detached " + std::to_string(child.Entity()->Id()));
  }
  void OnAttachTo(fw::EntityLogic& parent, eng::Node& parentNode, const std::any& userData) override {
    fw::EntityLogic::OnAttachTo(parent, parentNode, userData);
    Note("attach to " + std::to_string(parent.Entity()->Id()) + " at " + parentNode.Name());
  }
  void OnDetachFrom(fw::EntityLogic& parent, const std::any& userData) override {
    fw::EntityLogic::OnDetachFrom(parent, userData);
    Note("detach from " + std::to_string(parent.Entity()->Id()));
  }

 private:
  // Needs Entity() to be set already; a show of entity 3 becomes "3 show".
  void Note(const std::string& what) { Journal().push_back(std::to_string(Entity()->Id()) + " " + what); }
};

class OtherLogic : public ProbeLogic {};

inline void RegisterProbes(fw::EntityLogicRegistry& logics, eng::ComponentRegistry& components) {
  logics.Register<ProbeLogic>("ProbeLogic");
  logics.Register<OtherLogic>("OtherLogic");
  // Lets several tests share one component registry: the second call stops here, after the logics
  // were registered.
  if (components.Has("ProbeLogic")) return;
  components.Register<ProbeLogic>("ProbeLogic",
                                  [](ProbeLogic& c, eng::FieldReader& f) { c.label = f.String("label"); });
}

}  // namespace entity_test
