/*
 * Checks text encryption, its behaviour on damaged input, the call across the plugin bridge, and
 * the MD5 helper. Encryption is done by a host registered at the bridge: the fixture installs the
 * desktop one, another test a recording one, and a third none at all. Failure is reported as empty
 * text throughout, so callers need no exceptions. The bridge is shared by the whole program, which
 * is why tests reset it when they finish.
 */
#include <gtest/gtest.h>

#include "data/DataEncryptionKey.h"
#include "data/QXSecurity.h"
#include "host/desktop/SecurityHost.h"
#include "quillox/plugins/PluginBridge.h"
#include "tests/support/RecordingPluginHost.h"

namespace {

using quillox::PluginBridge;
using quillox::plugin_class::SECURITY;

class QXSecurityTest : public testing::Test {
 protected:
  void SetUp() override {
    PluginBridge::getInstance().registerHost(SECURITY,
                                             std::make_shared<host::desktop::SecurityHost>());
  }
  void TearDown() override { PluginBridge::getInstance().reset(); }
};

const std::string PROGRESS =
    R"([{"puzzle_id":"p01","unlocked":true,"unlock_cost":0,"clear_difficulty":2},)"
    R"({"puzzle_id":"p02","unlocked":false,"unlock_cost":1,"clear_difficulty":0}])";

TEST_F(QXSecurityTest, RoundTripsTextWithTheDataKey) {
  // Covers the empty text, plain JSON, and letters that take several bytes in UTF-8, where
  // counting characters instead of bytes would cut the text short.
  for (const std::string& plain :
       {std::string(), PROGRESS, std::string(R"({"name":"서울의 봄","sub":"Ça marche"})")}) {
    std::string stored = QXSecurity::encryptAES256(plain, DATA_ENCRYPTION_KEY);
    // Even an empty text encrypts to something, so an empty result can stand for failure.
    ASSERT_FALSE(stored.empty());
    // A zero byte would end the text early wherever it is handled as a C string.
    EXPECT_EQ(stored.find('\0'), std::string::npos);
    EXPECT_NE(stored, plain);
    EXPECT_EQ(QXSecurity::decryptAES256(stored, DATA_ENCRYPTION_KEY), plain);
  }
  // A fresh IV each time: saving the same progress twice stores different text.
  EXPECT_NE(QXSecurity::encryptAES256(PROGRESS, DATA_ENCRYPTION_KEY),
            QXSecurity::encryptAES256(PROGRESS, DATA_ENCRYPTION_KEY));
}

TEST_F(QXSecurityTest, StoredProgressThatDoesNotAuthenticateReadsEmpty) {
  std::string stored = QXSecurity::encryptAES256(PROGRESS, DATA_ENCRYPTION_KEY);
  std::string tampered = stored;
  // The replacement is y when the character is already x, so the text is sure to change; otherwise
  // the test could compare an untouched text by chance. The key below is altered in the same way.
  tampered[stored.size() / 2] = tampered[stored.size() / 2] == 'x' ? 'y' : 'x';
  std::string otherKey(DATA_ENCRYPTION_KEY);
  otherKey[0] = otherKey[0] == 'a' ? 'b' : 'a';
  EXPECT_EQ(QXSecurity::decryptAES256(tampered, DATA_ENCRYPTION_KEY), "");
  // The loss of eight characters at the end must be noticed, not answered with the part that could
  // still be decrypted.
  EXPECT_EQ(QXSecurity::decryptAES256(stored.substr(0, stored.size() - 8), DATA_ENCRYPTION_KEY),
            "");
  EXPECT_EQ(QXSecurity::decryptAES256(stored, otherKey), "");
  EXPECT_EQ(QXSecurity::decryptAES256(PROGRESS, DATA_ENCRYPTION_KEY), "");
  EXPECT_EQ(QXSecurity::decryptAES256("", DATA_ENCRYPTION_KEY), "");
}

TEST(QXSecurityWithoutHost, AnUnreachablePlatformSideGivesEmptyText) {
  // This test has no fixture, so it clears the bridge itself instead of relying on what ran
  // before.
  PluginBridge::getInstance().reset();
  EXPECT_EQ(QXSecurity::encryptAES256("text", DATA_ENCRYPTION_KEY), "");
  EXPECT_EQ(QXSecurity::decryptAES256("dGV4dA==", DATA_ENCRYPTION_KEY), "");
}

TEST(QXSecurityBridge, PassesTextAndKeyAsTwoStrings) {
  auto host = tessaroam::test::RecordingPluginHost::install(SECURITY);
  host->setAnswer("decryptAES256", std::string("plain"));
  EXPECT_EQ(QXSecurity::decryptAES256("cipher", "k"), "plain");
  auto calls = host->getCalls();
  ASSERT_EQ(calls.size(), 1u);
  // This is the JNI form for two strings in and one string out. The Java side is looked up by this
  // text, so it has to match the method there exactly.
  EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
  // Text comes first and the key second. Both are strings, so a swap would still compile and would
  // show up here alone.
  EXPECT_EQ(calls[0].args, (quillox::BridgeArgs{std::string("cipher"), std::string("k")}));
  PluginBridge::getInstance().reset();
}

struct Md5Case {
  const char* prefix;
  const char* text;
  const char* suffix;
  const char* digest;
};
void PrintTo(const Md5Case& c, std::ostream* os) {
  *os << '"' << c.prefix << c.text << c.suffix << '"';
}

class QXSecurityMD5 : public testing::TestWithParam<Md5Case> {};

TEST_P(QXSecurityMD5, DigestsPrefixTextAndSuffixAsOne) {
  // createMD5 takes the text first, but the digest runs over prefix, text and suffix in that
  // order. "a" with "bc" and "ab" with "c" therefore give the same digest as "abc", and no
  // separator is put between the parts.
  EXPECT_EQ(QXSecurity::createMD5(GetParam().text, GetParam().prefix, GetParam().suffix),
            GetParam().digest);
}

// RFC 1321's test suite, also split across prefix and suffix.
INSTANTIATE_TEST_SUITE_P(
    Rfc1321, QXSecurityMD5,
    testing::Values(
        Md5Case{"", "", "", "d41d8cd98f00b204e9800998ecf8427e"},
        Md5Case{"", "abc", "", "900150983cd24fb0d6963f7d28e17f72"},
        Md5Case{"a", "bc", "", "900150983cd24fb0d6963f7d28e17f72"},
        Md5Case{"", "ab", "c", "900150983cd24fb0d6963f7d28e17f72"},
        Md5Case{"", "message digest", "", "f96b697d7cb7938d525a2f31aaf161d0"},
        Md5Case{"abcdefghijklm", "", "nopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        Md5Case{"",
                "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
                "", "57edf4a22be3c955ac49da2e2107b67a"}));

TEST(DataEncryptionKey, IsOne32ByteConstantDecodedFromTheBuildSetting) {
  // AES-256 takes a key of exactly 32 bytes.
  EXPECT_EQ(DATA_ENCRYPTION_KEY.size(), 32u);
  for (char c : DATA_ENCRYPTION_KEY) EXPECT_TRUE(c >= ' ' && c <= '~');
  // The build hands the key over hex-encoded; any printable character must survive.
  constexpr auto decoded =
      data_key_detail::decode("225c3b2720417a7e303132333435363738396162636465666768696a6b6c6d6e");
  // Two hex digits make one byte, so 64 digits give 32. The sample begins with a quote, a
  // backslash and other characters that are awkward to pass through a build command. Its length is
  // given explicitly because the decoded array need not end in a zero byte.
  EXPECT_EQ(std::string(decoded.data(), decoded.size()), "\"\\;' Az~0123456789abcdefghijklmn");
}

}  // namespace
