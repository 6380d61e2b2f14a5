#include <gtest/gtest.h>

#include "host/desktop/cipher/Base64.h"

namespace host::desktop {
namespace {

struct Vector {
  const char* plain;
  const char* encoded;
};
void PrintTo(const Vector& c, std::ostream* os) { *os << '"' << c.plain << '"'; }

class Base64Vectors : public testing::TestWithParam<Vector> {};

TEST_P(Base64Vectors, EncodesAndDecodesBothWays) {
  EXPECT_EQ(Base64::encode(GetParam().plain), GetParam().encoded);
  auto decoded = Base64::decode(GetParam().encoded);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, GetParam().plain);
}

// RFC 4648, section 10: every padding case.
INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64Vectors,
                         testing::Values(Vector{"", ""}, Vector{"f", "Zg=="}, Vector{"fo", "Zm8="},
                                         Vector{"foo", "Zm9v"}, Vector{"foob", "Zm9vYg=="},
                                         Vector{"fooba", "Zm9vYmE="},
                                         Vector{"foobar", "Zm9vYmFy"}));

TEST(Base64, RoundTripsEveryByteValue) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  for (std::size_t length : {all.size(), all.size() - 1, all.size() - 2}) {
    std::string part = all.substr(0, length);
    std::string encoded = Base64::encode(part);
    EXPECT_EQ(encoded.find('\0'), std::string::npos);
    EXPECT_EQ(Base64::decode(encoded), part);
  }
}

class Base64Rejects : public testing::TestWithParam<const char*> {};

TEST_P(Base64Rejects, MalformedText) { EXPECT_FALSE(Base64::decode(GetParam()).has_value()); }

INSTANTIATE_TEST_SUITE_P(
    Malformed, Base64Rejects,
    testing::Values("Zg=",        // not a whole group
                    "Zg=a",       // data after padding
                    "Z===",       // three padding characters
                    "Zh==",       // stray bits under the padding would decode like "Zg=="
                    "Zm9=",       // the same with one padding character
                    "Zg==Zg==",   // padding inside the text
                    "Zm9v\n",     // whitespace
                    "Zm 9v",      // a space inside
                    "Zm9v-_8=",   // the URL-safe alphabet
                    "@@@@",       // not Base64 at all
                    "{\"a\":1}",  // plain JSON
                    "===="));

}  // namespace
}  // namespace host::desktop
