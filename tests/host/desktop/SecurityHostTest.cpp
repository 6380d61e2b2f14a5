/*
 * Sends AES calls through the plugin bridge and checks that they reach SecurityHost and agree with
 * calling Aes256Gcm directly. The bridge is one shared instance, so SetUp registers the host for
 * each test and TearDown resets the bridge, so that no host carries over to the next test.
 */
#include <gtest/gtest.h>

#include "host/desktop/SecurityHost.h"
#include "host/desktop/cipher/Aes256Gcm.h"

namespace host::desktop {
namespace {

using quillox::PluginBridge;
using quillox::plugin_class::SECURITY;

const std::string KEY = "Qw3rTz8vLm2NpX6bHy0cKd4fGj7sUe1a";

class SecurityHostTest : public testing::Test {
 protected:
  void SetUp() override { bridge.registerHost(SECURITY, std::make_shared<SecurityHost>()); }
  void TearDown() override { bridge.reset(); }
  PluginBridge& bridge = PluginBridge::getInstance();
};

TEST_F(SecurityHostTest, CarriesTheCipherThroughTheBridge) {
  std::string plain = "{\"title\":\"봄 풍경\"}";
  std::string envelope = bridge.callStaticStringMethod(SECURITY, "encryptAES256", plain, KEY);
  EXPECT_EQ(Aes256Gcm::decrypt(envelope, KEY), plain);
  EXPECT_EQ(bridge.callStaticStringMethod(SECURITY, "decryptAES256", envelope, KEY), plain);
  // The added character makes the key 33 bytes long. A failed decryption comes back as an empty
  // string, not as an error.
  EXPECT_EQ(bridge.callStaticStringMethod(SECURITY, "decryptAES256", envelope, KEY + "!"), "");
}

TEST_F(SecurityHostTest, UnknownMethodsAndSignaturesAnswerNothing) {
  EXPECT_EQ(bridge.callStaticStringMethod(SECURITY, "encryptAES128", std::string("x"), KEY), "");
  // The right name with another signature is another method.
  EXPECT_EQ(bridge.callStaticStringMethod(SECURITY, "encryptAES256", std::string("x")), "");
  EXPECT_EQ(bridge.callStaticStringMethod(SECURITY, "encryptAES256", std::string("x"), 5), "");
  // The return type counts too: a boolean call with the string method's arguments answers false.
  EXPECT_FALSE(bridge.callStaticBooleanMethod(SECURITY, "encryptAES256", std::string("x"), KEY));
}

}  // namespace
}  // namespace host::desktop
