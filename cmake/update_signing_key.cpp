// Run by CMake at configure time: update_signing_key KEY_FILE [--make]
// Prints the hex public key of the signing key in KEY_FILE; with --make, first creates KEY_FILE with
// a new random key when there is none.
#include <cstdio>
#include <filesystem>
#include <string>

#include "framework/resource/update_signature.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string path = argv[1];
  std::string error;
  std::error_code ec;
  if (argc > 2 && std::string(argv[2]) == "--make" && !std::filesystem::exists(path, ec) &&
      !fw::WriteNewSigningKeyFile(path, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::string seed;
  std::string publicKey;
  if (!fw::ReadSigningKeyFile(path, seed, error) || !fw::SigningPublicKey(seed, publicKey, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("%s", fw::ToHex(publicKey).c_str());
  return 0;
}
