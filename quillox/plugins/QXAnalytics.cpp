/*
 * Forwards screen views and events to the analytics class as void calls through the bridge, so
 * without a registered host they do nothing.
 */
#include "quillox/plugins/QXAnalytics.h"

#include "quillox/plugins/PluginBridge.h"
#include "quillox/utils/QXJSON.h"

void QXAnalytics::init() {}

void QXAnalytics::setCurrentScreen(const std::string& screenName, const std::string& screenClass) {
  quillox::PluginBridge::getInstance().callStaticVoidMethod(
      quillox::plugin_class::ANALYTICS, "setCurrentScreen", screenName, screenClass);
}

void QXAnalytics::logEvent(const std::string& eventName, const engine::ValueMap& parameters) {
  // An empty map is sent as "", not "{}": the platform side tells "no parameters" by that.
  std::string json = parameters.empty() ? std::string() : QXJSON::toJSON(engine::Value(parameters));
  // Both arguments are text even when there are no parameters, so the signature stays
  // "(Ljava/lang/String;Ljava/lang/String;)V".
  quillox::PluginBridge::getInstance().callStaticVoidMethod(quillox::plugin_class::ANALYTICS,
                                                            "logEvent", eventName, json);
}
