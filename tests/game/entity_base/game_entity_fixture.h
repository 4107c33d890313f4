// A world with the entity services, the game's seven entity groups, the generic logics, and a few
// entity templates: a crate with a child, a particle effect and the floating money text.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "engine/render/particle_system.h"
#include "engine/ui/text_mesh.h"
#include "framework/entity/entity_test_support.h"
#include "game/entities/entity_extension.h"
#include "game/entities/entity_logic_registration.h"

namespace game_entity_test {

class GameEntityTest : public ::testing::Test {
 protected:
  static constexpr int kGrindLayer = 8;

  GameEntityTest() {
    // The members are already built when this body runs, so the logics, components, layer and
    // templates are all in place before a test can show anything.
    game::RegisterGenericEntityLogics(fw::EntityComponent::LogicRegistry());
    eng::ComponentRegistry& components = fw::EntityComponent::Registry();
    // The component registry is reached through a static accessor and outlives a single test, so a
    // type is registered only if an earlier test has not done so.
    if (!components.Has("ParticleSystem")) components.Register<eng::ParticleSystem>("ParticleSystem");
    if (!components.Has("TextMesh")) components.Register<eng::TextMesh>("TextMesh");
    eng::Layers::Define(kGrindLayer, "Grind");
    assets.WriteEntity("Crate", R"({"name": "Crate", "children": [{"name": "Lid"}]})");
    // The inactive child lets a test check that settings reach particle systems that are switched
    // off.
    assets.WriteEntity("Effect/Spark", R"({"name": "Spark", "components": [{"type": "ParticleSystem"}],
        "children": [{"name": "Trail", "active": false, "components": [{"type": "ParticleSystem"}]}]})");
    assets.WriteEntity("Effect/MoneyText", R"({"name": "MoneyText", "components": [{"type": "TextMesh"}]})");
  }
  // Layer names are global state, so the one defined above must not reach the next test.
  ~GameEntityTest() override { eng::Layers::Reset(); }

  fw::EntityManager& M() { return env.Entities(); }
  // The id must belong to a shown entity, since the lookup result is used directly.
  eng::Node& NodeOf(int id) { return M().GetEntity(id)->GetNode(); }
  // Null both when no such entity is shown and when its logic is of another type.
  template <typename T>
  T* LogicOf(int id) {
    fw::Entity* e = M().GetEntity(id);
    return e ? dynamic_cast<T*>(e->Logic()) : nullptr;
  }
  // A show through the game's helper, completed.
  template <typename T>
  int Show(const char* pfbName, game::Const::EntityGroup group, game::EntityParmsPtr parms) {
    // The id comes back whether or not the load succeeded, so callers look the entity up before
    // using it.
    const int id = game::EntityExtension::ShowEntity<T>(M(), pfbName, group, std::move(parms));
    env.Frames(1);
    return id;
  }
  // Only game time stops; frames still run.
  void Pause() { env.world.GetTime().SetTimeScale(0.0f); }
  void Resume() { env.world.GetTime().SetTimeScale(1.0f); }

  // Declared before the world, which takes its root path, and therefore destroyed after it.
  entity_test::TempAssets assets;
  entity_test::EntityWorld env{
      assets.Root(), entity_test::Groups({"Default", "Effect", "Player", "Item", "Level", "Bullet", "UnRecycle"})};
};

}  // namespace game_entity_test
