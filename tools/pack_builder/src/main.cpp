// pack_builder --key KEY [--version N] [--created UNIX_SECONDS] [--signing-key FILE] --out DIR SOURCE_DIR...
// Packs the asset folders (earlier folders win for the same path) into DIR; see pack_builder.h.
// --created dates a new version list (default: now), e.g. from the release's commit.
// pack_builder --make-signing-key FILE
// Writes a new signing key to FILE (readable by its owner only) and prints its public key.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "framework/resource/update_signature.h"
#include "pack_builder.h"

namespace {

int MakeSigningKey(const std::string& path) {
  std::string error;
  std::string seed;
  std::string publicKey;
  if (!fw::WriteNewSigningKeyFile(path, error) || !fw::ReadSigningKeyFile(path, seed, error) ||
      !fw::SigningPublicKey(seed, publicKey, error)) {
    std::fprintf(stderr, "pack_builder: %s\n", error.c_str());
    return 1;
  }
  std::printf("public key: %s\n", fw::ToHex(publicKey).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  packs::BuildOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--make-signing-key" && hasValue) {
      return MakeSigningKey(argv[i + 1]);
    } else if (arg == "--signing-key" && hasValue) {
      options.signingKeyFile = argv[++i];
    } else if (arg == "--key" && hasValue) {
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
    } else if (arg == "--created" && hasValue) {
      const std::string_view value = argv[++i];
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), options.createdAt);
      if (ec != std::errc() || end != value.data() + value.size() || options.createdAt <= 0) {
        std::fprintf(stderr, "pack_builder: '%s' is no time (seconds since 1970)\n", argv[i]);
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
    std::fprintf(stderr,
                 "usage: pack_builder --key <13 characters> [--version N] [--created SECONDS] --out DIR "
                 "SOURCE_DIR...\n");
    return 2;
  }
  std::string error;
  if (!packs::BuildPacks(options, error)) {
    std::fprintf(stderr, "pack_builder: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
