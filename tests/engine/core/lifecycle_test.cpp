#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace {

using eng::Component;
using eng::Node;
using eng::World;

// Records every hook into a shared journal as "<name>.<Hook>".
class Recorder : public Component {
 public:
  // Keeps a plain pointer to the journal and does not own it.
  Recorder(std::vector<std::string>* journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void Update() override { Log("Update"); }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }

 private:
  void Log(const char* hook) { journal_->push_back(name_ + "." + hook); }
  std::vector<std::string>* journal_;
  std::string name_;
};

TEST(Lifecycle, FrameRunsHooksInOrder) {
  std::vector<std::string> j;  // outlives the world, which records into it while tearing down
  World world;
  Node* n = world.CreateNode("n");
  n->AddComponent<Recorder>(&j, "r");
  world.AddHook(eng::Phase::Input, [&] { j.push_back("input"); });
  world.AddHook(eng::Phase::FixedStep, [&] { j.push_back("physics"); });
  world.AddHook(eng::Phase::Tween, [&] { j.push_back("tween"); });
  world.AddHook(eng::Phase::PostLateUpdate, [&] { j.push_back("rig"); });
  world.AddHook(eng::Phase::Render, [&] { j.push_back("render"); });
  // A step of 0.02 runs one fixed step here. Awake and OnEnable are already in the journal by now,
  // which is why they precede the input hook.
  world.Step(0.02f);
  const std::vector<std::string> expected = {"r.Awake",       "r.OnEnable", "input",    "r.Start",
                                             "r.FixedUpdate", "physics",    "r.Update", "tween",
                                             "r.LateUpdate",  "rig",        "render"};
  EXPECT_EQ(j, expected);
}

TEST(Lifecycle, ComponentOnInactiveNodeAwakesOnActivation) {
  std::vector<std::string> j;  // outlives the world, which records into it while tearing down
  World world;
  Node* parent = world.CreateNode("parent");
  parent->SetActive(false);
  Node* child = parent->CreateChild("child");
  child->AddComponent<Recorder>(&j, "c");
  // Even a whole frame calls nothing on the component, because its node is inactive through the
  // parent.
  world.Step(0.02f);
  EXPECT_TRUE(j.empty());
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());

  parent->SetActive(true);
  // No Step lies in between, so activation calls both hooks at once.
  EXPECT_EQ(j, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(j.back(), "c.OnDisable");
  parent->SetActive(true);
  // Awake runs once in a component's life.
  EXPECT_EQ(std::count(j.begin(), j.end(), "c.Awake"), 1);
}

TEST(Lifecycle, DisabledComponentGetsNoUpdatesAndStartWaits) {
  std::vector<std::string> j;  // outlives the world, which records into it while tearing down
  World world;
  Node* n = world.CreateNode("n");
  auto* r = n->AddComponent<Recorder>(&j, "r");
  // AddComponent has already run Awake and OnEnable, so disabling adds OnDisable. Start has not
  // run and stays pending.
  r->SetEnabled(false);
  world.Step(0.05f);
  EXPECT_EQ(j, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable"}));
  j.clear();
  r->SetEnabled(true);
  // A zero step runs no fixed step, which keeps FixedUpdate out of the expected list. The pending
  // Start now comes before the first Update.
  world.Step(0.0f);
  EXPECT_EQ(j, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

class Spawner : public Component {
 public:
  explicit Spawner(std::vector<std::string>* j) : j_(j) {}
  // Adds its recorder just once, from inside the update pass, so the world's list of components
  // grows while it is being walked.
  void Update() override {
    if (!spawned_) {
      spawned_ = true;
      GetNode().AddComponent<Recorder>(j_, "late");
    }
  }

 private:
  std::vector<std::string>* j_;
  bool spawned_ = false;
};

TEST(Lifecycle, ComponentAddedDuringUpdateWaitsForNextFrame) {
  std::vector<std::string> j;  // outlives the world, which records into it while tearing down
  World world;
  world.CreateNode("n")->AddComponent<Spawner>(&j);
  world.Step(0.0f);
  // The pass under way skips the new component, but LateUpdate in the same frame already includes
  // it.
  EXPECT_EQ(std::count(j.begin(), j.end(), "late.Update"), 0);
  EXPECT_EQ(std::count(j.begin(), j.end(), "late.LateUpdate"), 1);
  world.Step(0.0f);
  EXPECT_EQ(std::count(j.begin(), j.end(), "late.Start"), 1);
  EXPECT_EQ(std::count(j.begin(), j.end(), "late.Update"), 1);
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  std::vector<std::string> j;  // outlives the world, which records into it while tearing down
  World world;
  Node* parent = world.CreateNode("parent");
  Node* child = parent->CreateChild("child");
  child->AddComponent<Recorder>(&j, "c");
  // Refs turn null when their object goes, so they can be tested after the nodes are destroyed.
  eng::Ref<Node> parentRef(parent), childRef(child);

  int renderSawParent = 0;
  world.AddHook(eng::Phase::Render, [&] { renderSawParent += parentRef ? 1 : 0; });
  // Destroy only marks the node. It lives through the next frame, including Render, and goes at
  // the end of it.
  world.Destroy(parent);
  EXPECT_TRUE(parentRef);
  world.Step(0.0f);
  EXPECT_EQ(renderSawParent, 1);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  ASSERT_GE(j.size(), 2u);
  // The child goes with its parent, and it is disabled before it is destroyed.
  EXPECT_EQ(j[j.size() - 2], "c.OnDisable");
  EXPECT_EQ(j.back(), "c.OnDestroy");
  EXPECT_EQ(world.RootCount(), 0u);
}

TEST(Lifecycle, DestroyingAComponentLeavesItsNode) {
  std::vector<std::string> j;  // outlives the world, which records into it while tearing down
  World world;
  Node* n = world.CreateNode("n");
  auto* r = n->AddComponent<Recorder>(&j, "r");
  eng::Ref<Recorder> ref(r);
  world.Destroy(r);
  world.Step(0.0f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(n->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(j.back(), "r.OnDestroy");
}

TEST(Lifecycle, WorldTearDownDisablesAndDestroysEverything) {
  // Declared outside the block so that it can be read after the world is gone.
  std::vector<std::string> j;
  {
    World world;
    world.CreateNode("a")->AddComponent<Recorder>(&j, "a");
  }
  // There is no Start in the list, because the world never ran a frame.
  EXPECT_EQ(j, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
}

}  // namespace

namespace {

TEST(Lifecycle, HooksMayAddAndRemoveHooksWhileTheyRun) {
  eng::World world;
  int selfRemoving = 0, added = 0;
  // Declared apart from the call and captured by reference: the hook needs its own token, which
  // exists only once AddHook has returned.
  int token = 0;
  token = world.AddHook(eng::Phase::Tween, [&] {
    ++selfRemoving;
    // The lambda goes on using its captures after this call, so the world must keep a running hook
    // alive until it returns.
    world.RemoveHook(token);
    // Enough new hooks to move the list while this one runs.
    for (int i = 0; i < 64; ++i) world.AddHook(eng::Phase::Tween, [&] { ++added; });
  });
  world.Step(0.0f);
  EXPECT_EQ(selfRemoving, 1);
  EXPECT_EQ(added, 0);  // added during the pass: from the next frame on
  world.Step(0.0f);
  EXPECT_EQ(selfRemoving, 1);
  // Each of the 64 new hooks ran once, and the first hook did not add more, as it had removed
  // itself.
  EXPECT_EQ(added, 64);
}

// Per-frame hooks are called only on types that override them; these log each one they have.
class UpdateOnly : public Component {
 public:
  explicit UpdateOnly(std::vector<std::string>* journal) : journal_(journal) {}
  void Update() override { journal_->push_back(GetNode().Name() + ".Update"); }

 protected:
  std::vector<std::string>* journal_;
};
// Inherits its Update from a base that is not Component itself, and adds a LateUpdate.
class LateToo : public UpdateOnly {
 public:
  using UpdateOnly::UpdateOnly;
  void LateUpdate() override { journal_->push_back(GetNode().Name() + ".LateUpdate"); }
};
class Quiet : public Component {};

TEST(Lifecycle, ComponentsKnowThePerFrameHooksTheirTypeOverrides) {
  struct Case {
    const char* name;
    std::uint8_t hooks;
    std::uint8_t expected;
  };
  const Case cases[] = {
      {"all three", Component::UpdateHooksOf<Recorder>(), Component::kAllUpdateHooks},
      {"update only", Component::UpdateHooksOf<UpdateOnly>(), Component::kUpdateHook},
      {"through a base", Component::UpdateHooksOf<LateToo>(), Component::kUpdateHook | Component::kLateUpdateHook},
      {"none", Component::UpdateHooksOf<Quiet>(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.hooks, c.expected);
  }
  // A component made without its type known is called for every hook.
  World world;
  Component* unknown = world.CreateNode("n")->AddComponent(std::make_unique<Quiet>());
  EXPECT_EQ(unknown->UpdateHooks(), Component::kAllUpdateHooks);
}

TEST(Lifecycle, PerFrameHooksKeepTheOrderComponentsBecameLiveIn) {
  std::vector<std::string> j;
  World world;
  std::vector<Component*> made;
  for (const char* name : {"a", "b", "c", "d"}) {
    Node* n = world.CreateNode(name);
    n->AddComponent<Quiet>();
    made.push_back(name[0] == 'b' || name[0] == 'd' ? static_cast<Component*>(n->AddComponent<LateToo>(&j))
                                                    : n->AddComponent<UpdateOnly>(&j));
  }
  auto frame = [&] {
    j.clear();
    world.Step(0.02f);
    return j;
  };
  using Journal = std::vector<std::string>;
  EXPECT_EQ(frame(), (Journal{"a.Update", "b.Update", "c.Update", "d.Update", "b.LateUpdate", "d.LateUpdate"}));
  // Off and on again: it comes last. Then one taken out after the lists closed their gaps.
  made[1]->SetEnabled(false);
  EXPECT_EQ(frame(), (Journal{"a.Update", "c.Update", "d.Update", "d.LateUpdate"}));
  made[1]->SetEnabled(true);
  EXPECT_EQ(frame(), (Journal{"a.Update", "c.Update", "d.Update", "b.Update", "d.LateUpdate", "b.LateUpdate"}));
  made[3]->GetNode().SetActive(false);
  EXPECT_EQ(frame(), (Journal{"a.Update", "c.Update", "b.Update", "b.LateUpdate"}));
}

}  // namespace
