/*
 * Turns text into a printable envelope and back through OpenSSL's EVP interface. Both encrypting
 * entry points check the key length and obtain an IV, one from the random generator and the other
 * from an HMAC of the text, then share one helper that writes IV, ciphertext and tag into a single
 * buffer and encodes it as Base64. Decryption cuts the decoded buffer at the same offsets. A
 * failed step gives an empty string, and no state is kept between calls.
 */
#include "host/desktop/cipher/Aes256Gcm.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>

#include "host/desktop/cipher/Base64.h"

namespace host::desktop {

namespace {

using Iv = std::array<unsigned char, Aes256Gcm::IV_SIZE>;

// Lets unique_ptr free the OpenSSL context, so the early returns below need no cleanup of their
// own.
struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

const unsigned char* bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

// Label mixed into the IV derivation so the HMAC never computes anything the cipher also uses
// the key for.
constexpr std::string_view IV_LABEL = "tessaroam-envelope-iv";

bool deriveIv(std::string_view plain, std::string_view key, Iv& iv) {
  std::string message(IV_LABEL);
  // The zero byte marks where the fixed label ends and the text begins.
  message.push_back('\0');
  message.append(plain);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), bytes(message), message.size(),
            digest, &length) ||
      length < iv.size())
    return false;
  // SHA-256 yields 32 bytes; the first 12 become the IV.
  std::copy_n(digest, iv.size(), iv.begin());
  return true;
}

std::string seal(std::string_view plain, std::string_view key, const Iv& iv) {
  // EVP takes lengths as int, so a longer text would not survive the cast below.
  if (plain.size() > static_cast<std::size_t>(INT_MAX)) return {};
  CipherContext ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return {};
  // The order matters: cipher first, then the IV length, and the key and IV last, when OpenSSL
  // knows how many IV bytes to read.
  if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, int(iv.size()), nullptr) != 1 ||
      EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), iv.data()) != 1)
    return {};

  // Sized once for all three parts: 5 bytes of text need 12 + 5 + 16 = 33 bytes, which become 44
  // Base64 characters.
  std::string raw(iv.size() + plain.size() + Aes256Gcm::TAG_SIZE, '\0');
  auto* out = reinterpret_cast<unsigned char*>(raw.data());
  std::copy(iv.begin(), iv.end(), out);
  int written = 0;
  if (!plain.empty() && EVP_EncryptUpdate(ctx.get(), out + iv.size(), &written, bytes(plain),
                                          static_cast<int>(plain.size())) != 1)
    return {};
  int tail = 0;
  if (EVP_EncryptFinal_ex(ctx.get(), out + iv.size() + written, &tail) != 1) return {};
  if (static_cast<std::size_t>(written + tail) != plain.size()) return {};
  // The tag exists only after the final call and goes right behind the ciphertext.
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, int(Aes256Gcm::TAG_SIZE),
                          out + iv.size() + plain.size()) != 1)
    return {};
  return Base64::encode(raw);
}

}  // namespace

std::string Aes256Gcm::encrypt(std::string_view plain, std::string_view key) {
  // The helper reads 32 key bytes without looking at the length, so it must be checked here.
  if (key.size() != KEY_SIZE) return {};
  Iv iv;
  if (RAND_bytes(iv.data(), static_cast<int>(iv.size())) != 1) return {};
  return seal(plain, key, iv);
}

std::string Aes256Gcm::encryptDeterministic(std::string_view plain, std::string_view key) {
  if (key.size() != KEY_SIZE) return {};
  Iv iv;
  if (!deriveIv(plain, key, iv)) return {};
  return seal(plain, key, iv);
}

std::string Aes256Gcm::decrypt(std::string_view envelope, std::string_view key) {
  if (key.size() != KEY_SIZE) return {};
  auto raw = Base64::decode(envelope);
  // Exactly 28 bytes is valid and means an empty ciphertext; this check also keeps the subtraction
  // below from wrapping.
  if (!raw || raw->size() < IV_SIZE + TAG_SIZE) return {};
  std::size_t cipherSize = raw->size() - IV_SIZE - TAG_SIZE;
  if (cipherSize > static_cast<std::size_t>(INT_MAX)) return {};
  auto* in = reinterpret_cast<unsigned char*>(raw->data());

  CipherContext ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return {};
  if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, int(IV_SIZE), nullptr) != 1 ||
      EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), in) != 1)
    return {};

  std::string plain(cipherSize, '\0');
  auto* out = reinterpret_cast<unsigned char*>(plain.data());
  int written = 0;
  if (cipherSize > 0 &&
      EVP_DecryptUpdate(ctx.get(), out, &written, in + IV_SIZE, static_cast<int>(cipherSize)) != 1)
    return {};
  // The expected tag must be set before the final call, which compares it with the computed one.
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, int(TAG_SIZE),
                          in + IV_SIZE + cipherSize) != 1)
    return {};
  int tail = 0;
  // The tag is checked here; until it passes, nothing of the plain text may leave.
  if (EVP_DecryptFinal_ex(ctx.get(), out + written, &tail) != 1) return {};
  if (static_cast<std::size_t>(written + tail) != cipherSize) return {};
  return plain;
}

}  // namespace host::desktop
