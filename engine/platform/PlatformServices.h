#pragma once

#include <string>

namespace engine {

// What the game asks of the operating system beyond the window: opening an address, a message
// box, the user's language. The desktop backend lives in platform/sdl; tests install a recorder.
class PlatformServices {
 public:
  virtual ~PlatformServices() = default;

  // The services in use; a quiet fallback (opens nothing, logs message boxes to stderr) until
  // a backend installs itself.
  static PlatformServices& get();
  // Not owned; null restores the fallback.
  static void install(PlatformServices* services);

  // Opens an http or https address in the user's browser. Any other scheme, or an address with
  // characters that do not belong in one, is refused (false) and nothing is started.
  virtual bool openURL(const std::string& url) = 0;
  virtual void showMessageBox(const std::string& title, const std::string& message) = 0;
  // Two-letter ISO 639-1 code of the user's language, lower case ("en" when unknown).
  virtual std::string getCurrentLanguageCode() const = 0;
  // "linux", "android", ...
  virtual std::string getPlatformName() const = 0;
};

// Whether `url` is an http or https address that may be handed to a browser: the scheme, a
// host, and only characters that are legal in a URL (no spaces, quotes or control characters).
bool isOpenableWebAddress(const std::string& url);

// The language part of a locale name such as "pt_BR.UTF-8" or "ko-KR" ("en" when empty, "C"
// or "POSIX").
std::string languageCodeFromLocale(const std::string& locale);

}  // namespace engine
