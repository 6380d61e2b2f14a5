/*
 * Pins down which addresses may be opened and how a locale name becomes a language code.
 */
#include <gtest/gtest.h>

#include "engine/platform/PlatformServices.h"

namespace engine {
namespace {

TEST(PlatformServices, OnlyPlainWebAddressesMayBeOpened) {
  struct Case {
    const char* url;
    bool openable;
  };
  // A scheme match ignores case, but a host is required, and spaces, quotes and line breaks are
  // refused anywhere in the address.
  const Case cases[] = {
      {"https://example.com/games?id=7&x=%20", true},
      {"HTTP://example.com", true},
      {"http://[::1]:8080/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///path", false},
      {"https://example.com/a b", false},
      {"https://example.com/\"; rm -rf ~", false},
      {"https://example.com/'x'", false},
      {"https://example.com/\n", false},
      {"-https://example.com", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isOpenableWebAddress(c.url), c.openable) << c.url;
}

TEST(PlatformServices, LanguageCodeComesFromTheLocaleName) {
  EXPECT_EQ(languageCodeFromLocale("pt_BR.UTF-8"), "pt");
  EXPECT_EQ(languageCodeFromLocale("ko-KR"), "ko");
  EXPECT_EQ(languageCodeFromLocale("EN"), "en");
  // Locale names without a language, and the empty name, fall back to "en"; upper case input is
  // lowered.
  EXPECT_EQ(languageCodeFromLocale("C.UTF-8"), "en");
  EXPECT_EQ(languageCodeFromLocale("POSIX"), "en");
  EXPECT_EQ(languageCodeFromLocale(""), "en");
}

}  // namespace
}  // namespace engine
