// Ed25519 signatures over the version list, and SHA-256 digests of the packs it lists (libsodium).
//
// The pack builder signs the exact bytes of version_list.json with the release's private key and
// writes the signature as hex into the version file ("VersionListSignature"), beside the length and
// hash code of the list it already gives; the list itself is unchanged, so every reader of it still
// reads it. The game checks the signature with the public key it was built with before it stores a
// downloaded list, and each downloaded pack against the SHA-256 digest the signed list gives
// ("Sha256"), since a CRC-32 alone can be matched by a forged pack.
//
// A key file holds the 32-byte Ed25519 seed as 64 hex digits on one line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fw {

inline constexpr size_t kSigningSeedBytes = 32;
inline constexpr size_t kSigningPublicKeyBytes = 32;

std::string ToHex(std::string_view bytes);
// False for an odd length or a character that is no hex digit.
bool FromHex(std::string_view hex, std::string& bytes);

std::string Sha256Hex(std::string_view bytes);

// The public key (raw bytes) of the seed.
bool SigningPublicKey(std::string_view seed, std::string& publicKey, std::string& error);
// The signature of `text`, as hex.
bool SignVersionList(std::string_view text, std::string_view seed, std::string& signatureHex, std::string& error);
// Whether `signatureHex` is the signature of `text` by the holder of `publicKey` (raw bytes); if
// not, `error` says why.
bool VerifyVersionList(std::string_view text, std::string_view signatureHex, std::string_view publicKey,
                       std::string& error);

bool ReadSigningKeyFile(const std::string& path, std::string& seed, std::string& error);
// A new random seed in a file only its owner may read; an existing file is never overwritten.
bool WriteNewSigningKeyFile(const std::string& path, std::string& error);

}  // namespace fw
