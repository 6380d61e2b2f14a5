#include "host/desktop/SecurityHost.h"

#include "host/desktop/cipher/Aes256Gcm.h"

namespace host::desktop {

namespace {
constexpr std::string_view TEXT_KEY_TO_TEXT =
    "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";
}  // namespace

quillox::BridgeValue SecurityHost::callStaticMethod(const quillox::BridgeCall& call) {
  // Like a method lookup on the platform side: a known name with another signature is not
  // found.
  if (call.signature != TEXT_KEY_TO_TEXT || call.args.size() != 2) return {};
  const auto* text = std::get_if<std::string>(&call.args[0]);
  const auto* key = std::get_if<std::string>(&call.args[1]);
  if (!text || !key) return {};
  if (call.methodName == "encryptAES256") return Aes256Gcm::encrypt(*text, *key);
  if (call.methodName == "decryptAES256") return Aes256Gcm::decrypt(*text, *key);
  return {};
}

}  // namespace host::desktop
