#include "quillox/plugins/ConsentForm.h"

#include "engine/base/Create.h"
#include "quillox/plugins/ConsentManager.h"
#include "quillox/plugins/PluginBridge.h"

ConsentForm* ConsentForm::create() { return engine::createRef<ConsentForm>(); }

ConsentForm* ConsentForm::setTitle(const std::string& title) {
  title_ = title;
  return this;
}

ConsentForm* ConsentForm::setMessage(const std::string& message) {
  message_ = message;
  return this;
}

ConsentForm* ConsentForm::setPolicyUrl(const std::string& policyUrl) {
  policyUrl_ = policyUrl;
  return this;
}

void ConsentForm::show() {
  // The answer may come back before show returns (or from another thread): the handlers of the
  // two choices must be in place first.
  ConsentManager::getInstance();
  quillox::PluginBridge::getInstance().callStaticVoidMethod(quillox::plugin_class::CONSENT_FORM,
                                                            "show", title_, message_, policyUrl_);
}
