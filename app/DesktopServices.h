#pragma once

#include <string>

#include "host/desktop/DesktopHosts.h"

// The desktop's platform side of the game, wired at program start before the delegate
// launches: the bridge's hosts (cipher, analytics, consent notice, the advert simulator with
// its overlay on the director, set from the plug-in configuration's own member and then from
// `adsOverrides`, already checked by the option parser), the message box behind
// Log records, the browser for the notice's policy link (both through PlatformServices, so the
// platform backend must be installed first), and the consent notice drawn in the game's own
// window. Main thread.
class DesktopServices {
 public:
  // Registers everything; a second call replaces the first.
  static const host::desktop::DesktopHosts& install(const std::string& adsOverrides = "");
  // Stops the advert simulator's thread, unregisters the hosts and presenters, takes the
  // overlay off the director and closes a notice still on screen. Before the director goes
  // (the notice is a node of the running scene).
  static void uninstall();
  // Null unless installed.
  static const host::desktop::DesktopHosts* getHosts();
};
