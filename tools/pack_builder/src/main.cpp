// pack_builder --key KEY [--version N] --out DIR SOURCE_DIR...
// Packs the asset folders (earlier folders win for the same path) into DIR; see pack_builder.h.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "pack_builder.h"

int main(int argc, char** argv) {
  packs::BuildOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--key" && hasValue) {
      options.key = argv[++i];
    } else if (arg == "--out" && hasValue) {
      options.outputDir = argv[++i];
    } else if (arg == "--version" && hasValue) {
      const std::string_view value = argv[++i];
      const auto [end, ec] =
          std::from_chars(value.data(), value.data() + value.size(), options.internalResourceVersion);
      if (ec != std::errc() || end != value.data() + value.size() || options.internalResourceVersion < 0) {
        std::fprintf(stderr, "pack_builder: '%s' is no resource version\n", argv[i]);
        return 2;
      }
    } else if (arg.starts_with("--")) {
      std::fprintf(stderr, "pack_builder: unknown or incomplete option '%s'\n", argv[i]);
      return 2;
    } else {
      options.sourceRoots.emplace_back(arg);
    }
  }
  if (options.key.size() != 13 || options.outputDir.empty() || options.sourceRoots.empty()) {
    std::fprintf(stderr, "usage: pack_builder --key <13 characters> [--version N] --out DIR SOURCE_DIR...\n");
    return 2;
  }
  std::string error;
  if (!packs::BuildPacks(options, error)) {
    std::fprintf(stderr, "pack_builder: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
