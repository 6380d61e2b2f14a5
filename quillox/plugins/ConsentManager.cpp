/*
 * Creating the instance registers one shared handler with the plugin bridge for both choices on
 * the notice, and destroying it removes them. The handler passes the confirmation to the main
 * thread, where it is written to the key/value store. Reading and writing the flag are static and
 * need no instance.
 */
#include "quillox/plugins/ConsentManager.h"

#include "engine/core/Director.h"
#include "engine/storage/KeyValueStore.h"
#include "quillox/plugins/PluginBridge.h"

namespace {

ConsentManager* gInstance = nullptr;

// Captures no instance, so a confirmation already queued still gets stored after
// destroyInstance().
void confirmOnMainThread(const quillox::BridgeArgs&) {
  engine::Director::getInstance()->performInMainThread(
      [] { ConsentManager::setPrivacyPolicyChecked(true); });
}

}  // namespace

// The first call is what registers the handlers, so it has to come before the notice is shown.
ConsentManager* ConsentManager::getInstance() {
  if (!gInstance) gInstance = new ConsentManager();
  return gInstance;
}

void ConsentManager::destroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

ConsentManager::ConsentManager() {
  auto& bridge = quillox::PluginBridge::getInstance();
  for (const char* name :
       {quillox::native_callback::ON_CLICK_OK, quillox::native_callback::ON_CLICK_PRIVACY_POLICY})
    bridge.setNativeCallback(quillox::plugin_class::CONSENT_FORM, name, "()", confirmOnMainThread);
}

ConsentManager::~ConsentManager() {
  auto& bridge = quillox::PluginBridge::getInstance();
  bridge.removeNativeCallback(quillox::plugin_class::CONSENT_FORM,
                              quillox::native_callback::ON_CLICK_OK);
  bridge.removeNativeCallback(quillox::plugin_class::CONSENT_FORM,
                              quillox::native_callback::ON_CLICK_PRIVACY_POLICY);
}

void ConsentManager::setPrivacyPolicyChecked(bool checked) {
  auto* store = engine::KeyValueStore::getInstance();
  store->setBoolForKey(KEY_PRIVACY_POLICY, checked);
  store->flush();
}

bool ConsentManager::isPrivacyPolicyChecked() {
  // Until an answer has been stored, the notice counts as not confirmed.
  return engine::KeyValueStore::getInstance()->getBoolForKey(KEY_PRIVACY_POLICY, false);
}
