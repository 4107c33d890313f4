// An entity or form template file, built and woken as the entity and UI managers show one.
#include "node_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::BuildNodeTree(data, size, "Fuzz.prefab", true);
  return 0;
}
