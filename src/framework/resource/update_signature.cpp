/*
 * Derives Ed25519 key pairs from a seed, signs and verifies text with them, and computes SHA-256
 * digests, all through libsodium. A key starts in WriteNewSigningKeyFile, comes back as a raw seed
 * from ReadSigningKeyFile and then goes to SigningPublicKey or SignVersionList, while
 * VerifyVersionList needs just the public half. Signatures, digests and key files are hex text;
 * seeds and public keys pass between the functions as raw bytes. Nothing is kept between calls.
 */
#include "framework/resource/update_signature.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <iterator>

namespace fw {
namespace {

bool Ready(std::string& error) {
  // sodium_init returns 1 when the library is set up already, so only a negative result is a
  // failure and repeated calls are harmless.
  if (sodium_init() < 0) {
    error = "libsodium can not be initialised";
    return false;
  }
  return true;
}

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

std::string ToHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  // The byte must be unsigned: as a signed char, 0xE2 would be negative and c >> 4 would index
  // before the table. Here it gives 14 and 2, hence "e2".
  for (const unsigned char c : bytes) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}

bool FromHex(std::string_view hex, std::string& bytes) {
  if (hex.size() % 2 != 0) return false;
  const auto value = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // Decoding into a local leaves `bytes` as it was when a bad digit turns up midway. "4F" gives 4
  // * 16 + 15 = 79. Empty input succeeds with no bytes, so callers check the length themselves.
  std::string out;
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = value(hex[i]);
    const int low = value(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
  }
  bytes = std::move(out);
  return true;
}

std::string Sha256Hex(std::string_view bytes) {
  std::string error;
  if (!Ready(error)) return {};
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, Bytes(bytes), bytes.size());
  return ToHex(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

bool SigningPublicKey(std::string_view seed, std::string& publicKey, std::string& error) {
  if (!Ready(error)) return false;
  if (seed.size() != crypto_sign_SEEDBYTES) {
    error = "a signing key is " + std::to_string(crypto_sign_SEEDBYTES) + " bytes";
    return false;
  }
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk[crypto_sign_SECRETKEYBYTES];
  crypto_sign_seed_keypair(pk, sk, Bytes(seed));
  // The secret key is wiped with sodium_memzero because a plain memset on an array about to go out
  // of scope may be optimised away.
  sodium_memzero(sk, sizeof sk);
  publicKey.assign(reinterpret_cast<const char*>(pk), sizeof pk);
  return true;
}

bool SignVersionList(std::string_view text, std::string_view seed, std::string& signatureHex, std::string& error) {
  if (!Ready(error)) return false;
  if (seed.size() != crypto_sign_SEEDBYTES) {
    error = "a signing key is " + std::to_string(crypto_sign_SEEDBYTES) + " bytes";
    return false;
  }
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk[crypto_sign_SECRETKEYBYTES];
  crypto_sign_seed_keypair(pk, sk, Bytes(seed));
  unsigned char signature[crypto_sign_BYTES];
  crypto_sign_detached(signature, nullptr, Bytes(text), text.size(), sk);
  sodium_memzero(sk, sizeof sk);
  signatureHex = ToHex(std::string_view(reinterpret_cast<const char*>(signature), sizeof signature));
  return true;
}

bool VerifyVersionList(std::string_view text, std::string_view signatureHex, std::string_view publicKey,
                       std::string& error) {
  if (!Ready(error)) return false;
  if (publicKey.size() != crypto_sign_PUBLICKEYBYTES) {
    error = "the game has no update key to check the signature with";
    return false;
  }
  if (signatureHex.empty()) {
    error = "it is not signed";
    return false;
  }
  std::string signature;
  // The length has to be checked before the verify call, which reads crypto_sign_BYTES bytes from
  // the pointer however short the string is.
  if (!FromHex(signatureHex, signature) || signature.size() != crypto_sign_BYTES) {
    error = "its signature is not " + std::to_string(crypto_sign_BYTES) + " bytes of hex";
    return false;
  }
  if (crypto_sign_verify_detached(Bytes(signature), Bytes(text), text.size(), Bytes(publicKey)) != 0) {
    error = "its signature does not verify with the game's update key";
    return false;
  }
  return true;
}

bool ReadSigningKeyFile(const std::string& path, std::string& seed, std::string& error) {
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that did not open has failbit without eofbit and stops here. An empty file gets past
  // this test and is refused below by its length.
  if (!in && !in.eof()) {
    error = "can not read the signing key '" + path + "'";
    return false;
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  std::string bytes;
  if (!FromHex(text, bytes) || bytes.size() != kSigningSeedBytes) {
    error = "the signing key '" + path + "' is not " + std::to_string(kSigningSeedBytes * 2) + " hex digits";
    return false;
  }
  seed = std::move(bytes);
  return true;
}

bool WriteNewSigningKeyFile(const std::string& path, std::string& error) {
  if (!Ready(error)) return false;
  unsigned char seed[crypto_sign_SEEDBYTES];
  randombytes_buf(seed, sizeof seed);
  const std::string line = ToHex(std::string_view(reinterpret_cast<const char*>(seed), sizeof seed)) + "\n";
  sodium_memzero(seed, sizeof seed);
  // O_EXCL checks and creates in one step, so two runs at once can not both succeed on the same
  // path.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) {
    error = "can not create the signing key '" + path + "' (it may exist already)";
    return false;
  }
  const bool written = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  // close stands first in the condition so that it runs after a short write too; it can also
  // report a write error that was delayed.
  if (close(fd) != 0 || !written) {
    error = "can not write the signing key '" + path + "'";
    return false;
  }
  return true;
}

}  // namespace fw
