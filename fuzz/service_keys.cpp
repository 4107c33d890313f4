// service_keys.json from the data folder, read and checked as the outside services get their keys.
#include <string>

#include "fuzz_support.h"
#include "game/ads/service_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::QuietLogs(), true);
  (void)ready;
  const std::string path = fuzz::ScratchDir() + "/" + game::kServiceKeysFile;
  if (!fuzz::WriteFile(path, fuzz::AsText(data, size))) return 0;
  (void)game::ValidServiceKeys(game::LoadServiceKeys(path));
  return 0;
}
