// A scene file, built as the scene manager builds one: the whole tree with its fields read and its
// references resolved. It stays inactive: a scene's components start the game's own start-up chain.
#include "node_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::BuildNodeTree(data, size, "Fuzz.scene", false);
  return 0;
}
