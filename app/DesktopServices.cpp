#include "app/DesktopServices.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "app/ConsentNoticeView.h"
#include "app/GameConstants.h"
#include "data/DataEncryptionKey.h"
#include "data/QXSecurity.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/PlatformServices.h"
#include "host/desktop/AdsOverlay.h"
#include "quillox/plugins/PluginBridge.h"
#include "quillox/utils/Log.h"
#include "quillox/utils/QXStringUtils.h"

namespace {

using host::desktop::ConsentFormHost;

// What the notice presenter shares between the host's calls (any thread) and the main thread.
struct NoticeState {
  std::weak_ptr<ConsentFormHost> host;
  engine::RefPtr<ConsentNoticeView> view;
};

std::optional<host::desktop::DesktopHosts> gHosts;
std::shared_ptr<NoticeState> gNoticeState;

void closeNotice(NoticeState& state) {
  if (!state.view) return;
  state.view->removeFromParent();
  state.view = nullptr;
}

void openNotice(const std::shared_ptr<NoticeState>& state, const ConsentFormHost::Notice& notice) {
  closeNotice(*state);
  // Without a scene there is nowhere to show it: the notice stays pending on the host, and the
  // next show puts it up.
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene) return;
  auto* view = ConsentNoticeView::create(notice.title, notice.message);
  if (!view) return;
  std::weak_ptr<ConsentFormHost> host = state->host;
  view->setOnOkListener([host] {
    if (auto h = host.lock()) h->chooseOk();
  });
  view->setOnPrivacyPolicyListener([host] {
    if (auto h = host.lock()) h->choosePrivacyPolicy();
  });
  scene->addChild(view, ConsentNoticeView::Z_ORDER);
  state->view = view;
}

ConsentFormHost::Presenter makeNoticePresenter(const std::shared_ptr<NoticeState>& state) {
  // The host may be called off the main thread; the scene graph is main-thread only, and one
  // queue keeps a show and the close that follows it in order.
  ConsentFormHost::Presenter presenter;
  std::weak_ptr<NoticeState> weak = state;
  presenter.present = [weak](const ConsentFormHost::Notice& notice) {
    engine::Director::getInstance()->performInMainThread([weak, notice] {
      if (auto s = weak.lock()) openNotice(s, notice);
    });
  };
  presenter.dismiss = [weak] {
    engine::Director::getInstance()->performInMainThread([weak] {
      if (auto s = weak.lock()) closeNotice(*s);
    });
  };
  return presenter;
}

// The simulator's settings: the plug-in configuration's desktop member, then the command line.
host::desktop::AdsSimulatorSettings adsSettings(const std::string& overrides) {
  // The cipher host is registered by now.
  auto settings = host::desktop::AdsSimulatorSettings::fromPluginConfig(QXSecurity::decryptAES256(
      QXStringUtils::readTextFile(PLUGIN_CONFIG_PATH), DATA_ENCRYPTION_KEY));
  if (auto problem = settings.applyOverrides(overrides))
    std::fprintf(stderr, "tessaroam: --ads: %s\n", problem->c_str());
  return settings;
}

}  // namespace

const host::desktop::DesktopHosts& DesktopServices::install(const std::string& adsOverrides) {
  uninstall();
  gHosts = host::desktop::registerDesktopHosts(quillox::PluginBridge::getInstance());
  gHosts->ads->setSettings(adsSettings(adsOverrides));
  if (auto* overlay = host::desktop::AdsOverlay::create(gHosts->ads)) {
    gHosts->ads->setPresenter(overlay->makePresenter());
    engine::Director::getInstance()->setOverlay(overlay);
  }

  quillox::Log::setMessageBoxPresenter([](const std::string& title, const std::string& message) {
    engine::PlatformServices::get().showMessageBox(title, message);
  });

  auto& consent = *gHosts->consentForm;
  consent.setUrlOpener(
      [](const std::string& url) { engine::PlatformServices::get().openURL(url); });
  gNoticeState = std::make_shared<NoticeState>();
  gNoticeState->host = gHosts->consentForm;
  consent.setPresenter(makeNoticePresenter(gNoticeState));
  return *gHosts;
}

void DesktopServices::uninstall() {
  if (gHosts) {
    // Nothing reports from the simulator's thread after this.
    gHosts->ads->shutdown();
    gHosts->ads->setPresenter({});
    engine::Director::getInstance()->setOverlay(nullptr);
  }
  if (gNoticeState) {
    closeNotice(*gNoticeState);
    gNoticeState = nullptr;
  }
  if (!gHosts) return;
  gHosts->consentForm->setPresenter({});
  gHosts->consentForm->setUrlOpener({});
  quillox::Log::setMessageBoxPresenter({});
  auto& bridge = quillox::PluginBridge::getInstance();
  for (const char* classPath :
       {quillox::plugin_class::SECURITY, quillox::plugin_class::ANALYTICS,
        quillox::plugin_class::CONSENT_FORM, quillox::plugin_class::ADS_MANAGER})
    bridge.unregisterHost(classPath);
  gHosts.reset();
}

const host::desktop::DesktopHosts* DesktopServices::getHosts() {
  return gHosts ? &*gHosts : nullptr;
}
