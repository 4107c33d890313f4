// Builds a prefab-format node tree (an entity or form template, or a scene) the way the game does:
// parsed, then made by the instantiator with every component type the game's files may name and the
// nested prefabs resolved from assets/Prefabs. The tree is destroyed again after.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

void BuildNodeTree(const uint8_t* data, size_t size, const char* sourceName, bool activate);

}  // namespace fuzz
