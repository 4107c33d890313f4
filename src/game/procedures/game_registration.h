// Everything the game's files may name: the component types of scenes, entity and form templates,
// the procedures and the entity logics. Run once before the start scene loads.
#pragma once

namespace eng {
class ComponentRegistry;
struct EngineComponentAssets;
}  // namespace eng

namespace game {

// The engine's, the framework's and the game's own component types, into one registry.
// `assets` finds the textures and render textures that files name.
void RegisterGameComponents(eng::ComponentRegistry& registry, const eng::EngineComponentAssets& assets);
// Procedures and entity logics, by class name, into the framework's factories (idempotent).
void RegisterGameFactories();

}  // namespace game
