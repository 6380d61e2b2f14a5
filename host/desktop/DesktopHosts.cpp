#include "host/desktop/DesktopHosts.h"

namespace host::desktop {

DesktopHosts registerDesktopHosts(quillox::PluginBridge& bridge) {
  DesktopHosts hosts{std::make_shared<SecurityHost>(), std::make_shared<AnalyticsHost>(),
                     std::make_shared<ConsentFormHost>()};
  bridge.registerHost(quillox::plugin_class::SECURITY, hosts.security);
  bridge.registerHost(quillox::plugin_class::ANALYTICS, hosts.analytics);
  bridge.registerHost(quillox::plugin_class::CONSENT_FORM, hosts.consentForm);
  return hosts;
}

}  // namespace host::desktop
