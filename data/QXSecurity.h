#pragma once

#include <string>
#include <string_view>

// The native face of the game's encryption: AES-256 runs on the platform side
// ("com/quillox/security/QXSecurity", reached through the plug-in bridge), MD5 runs here.
//
// decryptAES256(encryptAES256(x, k), k) == x for every UTF-8 text x, the empty one included.
// Text that does not decrypt (damaged, another key, never encrypted) and an unreachable platform
// side both give empty text, which callers treat as an unreadable file. Main thread.
class QXSecurity {
 public:
  static std::string encryptAES256(const std::string& plain, std::string_view key);
  static std::string decryptAES256(const std::string& encrypted, std::string_view key);
  // MD5 of prefix + text + suffix as 32 lower-case hexadecimal digits; empty if the digest is
  // not available.
  static std::string createMD5(const std::string& text, const std::string& prefix = "",
                               const std::string& suffix = "");
};
