// The launcher's command line: the input's NUL-separated parts are the arguments after the program.
#include <string>
#include <vector>

#include "app/launch_options.h"
#include "engine/platform/host_options.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::QuietLogs(), true);
  (void)ready;
  const std::string_view text = fuzz::AsText(data, size);
  std::vector<std::string> args;
  // The bound includes the end of the text, so empty input still gives one empty argument and a
  // closing NUL gives an empty last one: "a\0" yields "a" and then "". After the last part start
  // is size + 1, which ends the loop.
  for (size_t start = 0; start <= text.size() && args.size() < 64;) {
    size_t end = text.find('\0', start);
    if (end == std::string_view::npos) end = text.size();
    args.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  const app::ParseResult result = app::ParseLaunchOptions(args);
  // A refused command line is a good outcome; only accepted options must hold usable numbers.
  if (result.error.empty()) {
    const app::LaunchOptions& o = result.options;
    if (o.windowWidth <= 0 || o.windowHeight <= 0 || o.frames < 0) __builtin_trap();  // accepted but unusable
    (void)app::NoDisplayReason(o, [](const char*) -> const char* { return nullptr; });
  }
  (void)eng::ParseWindowSize(text);
  return 0;
}
