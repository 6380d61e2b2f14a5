/*
 * Creates the four desktop hosts and registers each with the bridge under its platform class name.
 * The caller gets pointers to the same objects, so a presenter set through them reaches the
 * registered host.
 */
#include "host/desktop/DesktopHosts.h"

namespace host::desktop {

DesktopHosts registerDesktopHosts(quillox::PluginBridge& bridge,
                                  const AdsSimulatorSettings& adsSettings) {
  // The order must match the members of DesktopHosts.
  DesktopHosts hosts{std::make_shared<SecurityHost>(), std::make_shared<AnalyticsHost>(),
                     std::make_shared<ConsentFormHost>(),
                     std::make_shared<AdsSimulatorHost>(adsSettings)};
  bridge.registerHost(quillox::plugin_class::SECURITY, hosts.security);
  bridge.registerHost(quillox::plugin_class::ANALYTICS, hosts.analytics);
  bridge.registerHost(quillox::plugin_class::CONSENT_FORM, hosts.consentForm);
  bridge.registerHost(quillox::plugin_class::ADS_MANAGER, hosts.ads);
  return hosts;
}

}  // namespace host::desktop
