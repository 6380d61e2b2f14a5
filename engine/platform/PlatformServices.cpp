/*
 * Keeps one process-wide pointer to the installed services and answers with a built-in fallback
 * while it is null. Two helpers work on plain strings alone: one decides whether an address may go
 * to a browser, the other cuts a language code out of a locale name.
 */
#include "engine/platform/PlatformServices.h"

#include <cctype>
#include <cstdio>

namespace engine {

namespace {

class FallbackServices : public PlatformServices {
 public:
  bool openURL(const std::string&) override { return false; }
  void showMessageBox(const std::string& title, const std::string& message) override {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
  }
  std::string getCurrentLanguageCode() const override { return "en"; }
  std::string getPlatformName() const override { return "linux"; }
};

FallbackServices gFallback;
PlatformServices* gInstalled = nullptr;

// The prefix must be given in lower case, because only the text is folded. A text shorter than the
// prefix does not match.
bool startsWithNoCase(const std::string& text, const char* prefix) {
  for (std::size_t i = 0; prefix[i]; ++i) {
    if (i >= text.size() ||
        std::tolower(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(prefix[i]))
      return false;
  }
  return true;
}

}  // namespace

PlatformServices& PlatformServices::get() { return gInstalled ? *gInstalled : gFallback; }

// Only the pointer is stored, so the object must stay alive until another one or null is
// installed.
void PlatformServices::install(PlatformServices* services) { gInstalled = services; }

bool isOpenableWebAddress(const std::string& url) {
  std::size_t hostStart = 0;
  if (startsWithNoCase(url, "https://")) {
    hostStart = 8;
  } else if (startsWithNoCase(url, "http://")) {
    hostStart = 7;
  } else {
    return false;
  }
  if (url.size() <= hostStart || url.size() > 2048) return false;
  // Characters a URL may carry (RFC 3986 unreserved, reserved and '%').
  static const std::string allowed = "-._~:/?#[]@!$&'()*+,;=%";
  for (char ch : url) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (std::isalnum(c)) continue;
    if (allowed.find(ch) == std::string::npos || ch == '\'') return false;
  }
  // The host must start right away: "https:///x" or "https://?" has none.
  unsigned char first = static_cast<unsigned char>(url[hostStart]);
  // A bracket opens an IPv6 literal such as "[::1]".
  return std::isalnum(first) || first == '[';
}

std::string languageCodeFromLocale(const std::string& locale) {
  std::string code;
  for (char ch : locale) {
    if (!std::isalpha(static_cast<unsigned char>(ch))) break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  // "pt_BR.UTF-8" stops at the underscore and gives "pt"; three-letter codes such as "fil" pass
  // too. "C" and an empty name are too short and become "en".
  if (code.size() < 2 || code.size() > 3 || code == "c" || code == "posix") return "en";
  return code;
}

}  // namespace engine
