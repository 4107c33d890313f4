// Components and a registry shared by the prefab tests.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/assets/field_reader.h"
#include "engine/core/color.h"
#include "engine/core/layers.h"
#include "engine/core/ref.h"

namespace prefab_test {

// One field of every kind the reader offers.
struct Everything : eng::Component {
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string label;
  eng::Vec2 size2{0};
  eng::Vec3 size3{0};
  eng::Vec4 size4{0};
  eng::Color tint;
  eng::Color glow;
  eng::Quat turn = eng::IdentityQuat();
  std::vector<std::string> names;
  nlohmann::json extra;
};

struct BoxCollider : eng::Component {
  eng::Vec3 size{1.0f};
};

// Holds references and notes what it saw when it woke.
struct Linker : eng::Component {
  eng::Ref<eng::Node> target;
  // These pointers are plain, unlike target: they do not turn null when a node is destroyed.
  std::vector<eng::Node*> points;
  BoxCollider* box = nullptr;
  float hardness = 0;
  bool sawTargetAtAwake = false;
  // Starts at -1, which differs from the reader's fallback of 1, so a test can tell that Awake has
  // not run yet.
  float hardnessAtAwake = -1;
  int awakes = 0;
  int enables = 0;
  void Awake() override {
    ++awakes;
    // Copies the state at this moment, which lets a test check that references and fields were
    // filled in before Awake and not merely by the end.
    sawTargetAtAwake = static_cast<bool>(target);
    hardnessAtAwake = hardness;
  }
  void OnEnable() override { ++enables; }
};

inline void RegisterAll(eng::ComponentRegistry& r) {
  r.Register<Everything>("Everything", [](Everything& c, eng::FieldReader& f) {
    c.flag = f.Bool("flag");
    // The fallback differs from the member's initial value (-1 against 0, and likewise for speed
    // and label), so a field the reader filled can be told from one never assigned.
    c.count = f.Int("count", -1);
    c.speed = f.Float("speed", 1.5f);
    c.label = f.String("label", "none");
    c.size2 = f.Vec2("size2");
    c.size3 = f.Vec3("size3");
    c.size4 = f.Vec4("size4");
    c.tint = f.Color("tint");
    c.glow = f.Color("glow");
    c.turn = f.Quat("turn");
    c.names = f.StringList("names");
    c.extra = f.Json("extra");
  });
  // Passing the current size keeps the struct's own default of 1 on each axis as the fallback.
  r.Register<BoxCollider>("BoxCollider", [](BoxCollider& c, eng::FieldReader& f) { c.size = f.Vec3("size", c.size); });
  r.Register<Linker>("Linker", [](Linker& c, eng::FieldReader& f) {
    c.hardness = f.Float("hardness", 1);
    // References arrive through callbacks that capture c by reference, so the component must stay
    // at its address until they have run.
    f.NodeRef("target", [&c](eng::Node* n) { c.target = n; });
    f.NodeRefList("points", [&c](std::vector<eng::Node*> n) { c.points = std::move(n); });
    f.ComponentRef<BoxCollider>("box", [&c](BoxCollider* b) { c.box = b; });
  });
}

}  // namespace prefab_test
