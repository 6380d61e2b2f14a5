/*
 * Tests AES-256-GCM encryption into a Base64 envelope and decryption back, first with sound input
 * and then with damaged input. Both ways of encrypting go through the same round trip; they differ
 * in the IV, which is new for each call in one and follows from the text and key in the other.
 * Failure shows as an empty string throughout, so a rejection test first has to prove that the
 * untouched envelope decrypts. The parameterized fixtures hold no state, and each case supplies
 * its own text or its own way to spoil an envelope.
 */
#include <gtest/gtest.h>

#include <set>

#include "host/desktop/cipher/Aes256Gcm.h"
#include "host/desktop/cipher/Base64.h"

namespace host::desktop {
namespace {

const std::string KEY = "Qw3rTz8vLm2NpX6bHy0cKd4fGj7sUe1a";
const std::string OTHER_KEY = "Qw3rTz8vLm2NpX6bHy0cKd4fGj7sUe1b";

// Reads two hex digits per byte, so "cea7" becomes the bytes 0xCE 0xA7. An odd last digit is
// dropped, and a non-hex pair makes std::stoi throw.
std::string fromHex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

class Aes256GcmRoundTrip : public testing::TestWithParam<std::string> {};

// The expected size rounds up to whole Base64 groups of four characters. An empty text still gives
// 12 + 0 + 16 = 28 bytes, and (28 + 2) / 3 * 4 = 40 characters, which is why even that envelope is
// never empty.
TEST_P(Aes256GcmRoundTrip, DecryptsToTheSameBytesInPrintableEnvelope) {
  const std::string& plain = GetParam();
  for (auto* encrypt : {&Aes256Gcm::encrypt, &Aes256Gcm::encryptDeterministic}) {
    std::string envelope = encrypt(plain, KEY);
    ASSERT_FALSE(envelope.empty());
    // IV + ciphertext (as long as the text) + tag, in Base64.
    EXPECT_EQ(envelope.size(),
              (Aes256Gcm::IV_SIZE + plain.size() + Aes256Gcm::TAG_SIZE + 2) / 3 * 4);
    for (char c : envelope)
      ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=')
          << "not printable Base64: " << int(c);
    EXPECT_EQ(Aes256Gcm::decrypt(envelope, KEY), plain);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Aes256GcmRoundTrip,
    testing::Values(std::string(), std::string("a"),
                    std::string(R"([{"puzzle_id":"p01","unlocked":true,"unlock_cost":0}])"),
                    std::string("{\"name\":\"한국어 퍼즐\",\"sub\":\"été à Paris ✈\"}"),
                    std::string("zero\0byte inside", 16), std::string(100000, 'x')));

TEST(Aes256Gcm, EncryptingTwiceGivesDifferentEnvelopes) {
  std::set<std::string> envelopes;
  for (int i = 0; i < 16; ++i) envelopes.insert(Aes256Gcm::encrypt("same text", KEY));
  // The set drops duplicates, so a size of 16 means that no envelope occurred twice.
  EXPECT_EQ(envelopes.size(), 16u);
  for (const auto& envelope : envelopes) EXPECT_EQ(Aes256Gcm::decrypt(envelope, KEY), "same text");
}

TEST(Aes256Gcm, DeterministicEncryptionDependsOnTextAndKeyOnly) {
  EXPECT_EQ(Aes256Gcm::encryptDeterministic("config", KEY),
            Aes256Gcm::encryptDeterministic("config", KEY));
  // The IV must follow the text: a shared IV under one key would leak both texts.
  std::string a = Base64::decode(Aes256Gcm::encryptDeterministic("config-a", KEY)).value();
  std::string b = Base64::decode(Aes256Gcm::encryptDeterministic("config-b", KEY)).value();
  EXPECT_NE(a.substr(0, Aes256Gcm::IV_SIZE), b.substr(0, Aes256Gcm::IV_SIZE));
  EXPECT_NE(Aes256Gcm::encryptDeterministic("config", KEY),
            Aes256Gcm::encryptDeterministic("config", OTHER_KEY));
}

// GCM test case 14 of the published test vectors (256-bit zero key, zero IV, one zero
// block): proves the envelope layout IV || ciphertext || tag, readable by any other AES-256-GCM
// implementation.
TEST(Aes256Gcm, ReadsKnownAnswerEnvelope) {
  std::string zeroKey(32, '\0');
  std::string raw = std::string(12, '\0') + fromHex("cea7403d4d606b6e074ec5d3baf39d18") +
                    fromHex("d0d1c8a799996bf0265b98b5d48ab919");
  EXPECT_EQ(Aes256Gcm::decrypt(Base64::encode(raw), zeroKey), std::string(16, '\0'));
  // One bit is flipped in each region of the 44 raw bytes: byte 0 is in the IV, bytes 12 and 27
  // are the first and last of the ciphertext, and byte 43 is the last of the tag.
  for (std::size_t bit : {0u, 12u * 8, 27u * 8 + 7, 43u * 8 + 3}) {
    std::string flipped = raw;
    flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
    EXPECT_EQ(Aes256Gcm::decrypt(Base64::encode(flipped), zeroKey), "") << "bit " << bit;
  }
}

// Swaps in another letter of the Base64 alphabet, so the text still decodes and the rejection has
// to come from the cipher. The envelope is a copy, and position must lie inside it.
std::string changeOneCharacter(std::string envelope, std::size_t position) {
  char& c = envelope[position];
  c = c == 'A' ? 'B' : 'A';
  return envelope;
}

struct BadInput {
  const char* name;
  std::function<std::string(const std::string& envelope)> make;
  // Cases that spoil only the envelope leave this out and decrypt with the right key.
  std::string key = KEY;
};
// GoogleTest finds this overload by argument type and prints the case name in failure messages.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

class Aes256GcmRejects : public testing::TestWithParam<BadInput> {};

TEST_P(Aes256GcmRejects, DecryptsToEmptyText) {
  const std::string plain = R"({"puzzle_id":"p01","unlocked":true})";
  std::string envelope = Aes256Gcm::encrypt(plain, KEY);
  // Without this check, an encryption that always failed would let each rejection case pass.
  ASSERT_EQ(Aes256Gcm::decrypt(envelope, KEY), plain);
  EXPECT_EQ(Aes256Gcm::decrypt(GetParam().make(envelope), GetParam().key), "");
}

// The 35-byte text gives 12 + 35 + 16 = 63 bytes, or 84 characters without padding. Character 3
// therefore falls in the IV, character 42 in the ciphertext and character 81 in the tag. The
// unencrypted Base64 case holds 31 bytes, more than the 28 of IV and tag, so its length alone does
// not rule it out. The last argument turns each name into a test name, so names must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, Aes256GcmRejects,
    testing::Values(
        BadInput{"ChangedInIv", [](const std::string& e) { return changeOneCharacter(e, 3); }},
        BadInput{"ChangedInText",
                 [](const std::string& e) { return changeOneCharacter(e, e.size() / 2); }},
        BadInput{"ChangedInTag",
                 [](const std::string& e) { return changeOneCharacter(e, e.size() - 3); }},
        BadInput{"CutByOneGroup", [](const std::string& e) { return e.substr(0, e.size() - 4); }},
        BadInput{"CutByOneCharacter",
                 [](const std::string& e) { return e.substr(0, e.size() - 1); }},
        BadInput{"CutToIvAndTagSize", [](const std::string& e) { return e.substr(0, 36); }},
        BadInput{"CutBelowIvAndTag", [](const std::string& e) { return e.substr(0, 32); }},
        BadInput{"TrailingNewline", [](const std::string& e) { return e + "\n"; }},
        BadInput{"WrongKey", [](const std::string& e) { return e; }, OTHER_KEY},
        BadInput{"ShortKey", [](const std::string& e) { return e; }, KEY.substr(0, 31)},
        BadInput{"PlainJson",
                 [](const std::string&) { return std::string(R"({"puzzle_id":"p01"})"); }},
        BadInput{
            "PlainBase64OfText",
            [](const std::string&) { return Base64::encode("not encrypted at all, 40+ bytes"); }},
        BadInput{"Empty", [](const std::string&) { return std::string(); }},
        BadInput{"NotBase64", [](const std::string& e) { return "*" + e.substr(1); }}),
    [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

TEST(Aes256Gcm, RefusesKeysThatAreNot32Bytes) {
  // Lengths 0, 31 and 33: a key is neither padded nor cut to fit.
  for (const std::string& key : {std::string(), KEY.substr(0, 31), KEY + "x"}) {
    EXPECT_EQ(Aes256Gcm::encrypt("text", key), "");
    EXPECT_EQ(Aes256Gcm::encryptDeterministic("text", key), "");
  }
}

}  // namespace
}  // namespace host::desktop
