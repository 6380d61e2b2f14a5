#include "engine/platform/sdl/SdlPlatformServices.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace engine::sdl {

bool SdlPlatformServices::openURL(const std::string& url) {
  if (!isOpenableWebAddress(url)) return false;
  // The address is one argument of the opener, so nothing in it can act as a command.
  const char* opener = "xdg-open";
  char* const argv[] = {const_cast<char*>(opener), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) return false;
  // Reap the opener when it exits so it does not linger as a zombie.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

void SdlPlatformServices::showMessageBox(const std::string& title, const std::string& message) {
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(),
                               nullptr) != 0) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
  }
}

std::string SdlPlatformServices::getCurrentLanguageCode() const {
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    std::string language = locales[0].language ? locales[0].language : "";
    SDL_free(locales);
    if (!language.empty()) return languageCodeFromLocale(language);
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return languageCodeFromLocale(value);
  }
  return "en";
}

}  // namespace engine::sdl
