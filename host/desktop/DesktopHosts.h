#pragma once

#include <memory>

#include "host/desktop/AdsSimulatorHost.h"
#include "host/desktop/AnalyticsHost.h"
#include "host/desktop/ConsentFormHost.h"
#include "host/desktop/SecurityHost.h"

namespace quillox {
class PluginBridge;
}

namespace host::desktop {

// The desktop's answers to the platform classes the game calls. Registered once at start,
// before anything reaches the bridge; the returned pointers let the program wire the consent
// notice's presenter and let tests look inside.
struct DesktopHosts {
  std::shared_ptr<SecurityHost> security;
  std::shared_ptr<AnalyticsHost> analytics;
  std::shared_ptr<ConsentFormHost> consentForm;
  std::shared_ptr<AdsSimulatorHost> ads;
};

DesktopHosts registerDesktopHosts(quillox::PluginBridge& bridge,
                                  const AdsSimulatorSettings& adsSettings = {});

}  // namespace host::desktop
