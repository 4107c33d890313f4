// The game configuration file, then every value it defines read as each of the four types.
#include <string>

#include "framework/config/config_manager.h"
#include "framework/event/event_manager.h"
#include "framework/resource/resource_manager.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::QuietLogs(), true);
  (void)ready;
  fw::EventManager events;
  fw::ResourceManager resources(fuzz::ScratchDir());
  fw::ConfigManager config(events, resources);
  std::string error;
  if (!config.ParseData(fuzz::AsText(data, size), error)) return 0;
  // The names come back out of the text; reading a name twice as different types is what the game does.
  const std::string_view text = fuzz::AsText(data, size);
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    for (size_t a = 0, field = 0; a <= line.size() && field < 4; ++field) {
      size_t b = line.find('\t', a);
      if (b == std::string_view::npos) b = line.size();
      const std::string_view name = line.substr(a, b - a);
      if (config.HasConfig(name)) {
        (void)config.GetBool(name, false);
        (void)config.GetInt(name, 0);
        (void)config.GetFloat(name, 0.0f);
        (void)config.GetString(name, "");
        (void)config.GetBool(name);
        (void)config.GetInt(name);
        (void)config.GetFloat(name);
        (void)config.GetString(name);
      }
      a = b + 1;
    }
  }
  return 0;
}
