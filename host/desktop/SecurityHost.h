#pragma once

#include "quillox/plugins/PluginBridge.h"

namespace host::desktop {

// "com/quillox/security/QXSecurity" on the desktop: encryptAES256 / decryptAES256
// (String text, String key) String, carried out by Aes256Gcm with a fresh random IV per
// encryption. Stateless, so calls from any thread are fine.
class SecurityHost : public quillox::PluginHost {
 public:
  quillox::BridgeValue callStaticMethod(const quillox::BridgeCall& call) override;
};

}  // namespace host::desktop
