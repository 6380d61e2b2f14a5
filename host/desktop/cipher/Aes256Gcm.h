#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host::desktop {

// AES-256 in Galois/Counter mode with a text envelope.
//
// Envelope: Base64(IV[12] || ciphertext || tag[16]); the ciphertext is as long as the plain text,
// so the envelope is printable, has no zero bytes and is never empty (an empty plain text gives
// 40 characters). Decryption authenticates before it returns anything: a changed character, a
// cut-off text, another key, plain text or broken Base64 all give empty text. The game cannot
// tell "empty plain text" from "did not decrypt" and does not need to (both read as no data).
//
// Keys are exactly 32 bytes; any other length gives empty text in both directions.
class Aes256Gcm {
 public:
  static constexpr std::size_t KEY_SIZE = 32;
  static constexpr std::size_t IV_SIZE = 12;
  static constexpr std::size_t TAG_SIZE = 16;

  // Fresh random IV on every call: the same text encrypts differently each time. Use this for
  // anything written at run time.
  static std::string encrypt(std::string_view plain, std::string_view key);

  // The IV is derived from the key and the plain text (HMAC-SHA-256, truncated), so equal
  // inputs give equal bytes: for build outputs that must be reproducible. Two different texts
  // never share an IV unless the HMAC collides; equal texts reveal only that they are equal.
  static std::string encryptDeterministic(std::string_view plain, std::string_view key);

  static std::string decrypt(std::string_view envelope, std::string_view key);
};

}  // namespace host::desktop
