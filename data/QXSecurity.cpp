/*
 * Passes AES work to the platform's security plug-in and computes MD5 here with OpenSSL. The two
 * AES methods only forward text and key through the bridge, so their results, empty text on
 * failure included, come from the other side.
 */
#include "data/QXSecurity.h"

#include <openssl/evp.h>

#include <memory>

#include "quillox/plugins/PluginBridge.h"

std::string QXSecurity::encryptAES256(const std::string& plain, std::string_view key) {
  return quillox::PluginBridge::getInstance().callStaticStringMethod(
      quillox::plugin_class::SECURITY, "encryptAES256", plain, key);
}

std::string QXSecurity::decryptAES256(const std::string& encrypted, std::string_view key) {
  return quillox::PluginBridge::getInstance().callStaticStringMethod(
      quillox::plugin_class::SECURITY, "decryptAES256", encrypted, key);
}

std::string QXSecurity::createMD5(const std::string& text, const std::string& prefix,
                                  const std::string& suffix) {
  // Frees the context on every way out, also when a digest step fails.
  struct Deleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
  };
  std::unique_ptr<EVP_MD_CTX, Deleter> ctx(EVP_MD_CTX_new());
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // Initialise, append the three parts, finish: no joined copy of the input is made.
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
      EVP_DigestUpdate(ctx.get(), prefix.data(), prefix.size()) != 1 ||
      EVP_DigestUpdate(ctx.get(), text.data(), text.size()) != 1 ||
      EVP_DigestUpdate(ctx.get(), suffix.data(), suffix.size()) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1)
    return {};
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // The high four bits come first: byte 0x5e gives '5', then 'e'. MD5's 16 bytes make 32 digits.
    out += HEX[digest[i] >> 4];
    out += HEX[digest[i] & 0x0f];
  }
  return out;
}
