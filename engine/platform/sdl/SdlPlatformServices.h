#pragma once

#include "engine/platform/PlatformServices.h"

namespace engine::sdl {

// Desktop services: the browser through xdg-open (started directly, never through a shell),
// SDL's message box (stderr when no display can show it), the locale from SDL or the
// environment.
class SdlPlatformServices : public PlatformServices {
 public:
  bool openURL(const std::string& url) override;
  void showMessageBox(const std::string& title, const std::string& message) override;
  std::string getCurrentLanguageCode() const override;
  std::string getPlatformName() const override { return "linux"; }
};

}  // namespace engine::sdl
