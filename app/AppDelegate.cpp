#include "app/AppDelegate.h"

#include <algorithm>

#include "app/GameConstants.h"
#include "app/InterstitialHook.h"
#include "app/SceneManager.h"
#include "data/ContentManager.h"
#include "data/ContentResourceHelper.h"
#include "data/DataEncryptionKey.h"
#include "data/Database.h"
#include "data/GameConfiguration.h"
#include "data/PatchManager.h"
#include "data/QXSecurity.h"
#include "data/User.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/GLView.h"
#include "engine/storage/FileSystem.h"
#include "game/BoardKeeper.h"
#include "gift/GiftManager.h"
#include "popup/CommonPopups.h"
#include "popup/PopupManager.h"
#include "popup/ReviewHelper.h"
#include "quillox/base/QXDirector.h"
#include "quillox/plugins/ConsentManager.h"
#include "quillox/plugins/PluginManager.h"
#include "quillox/plugins/ads/AdsHelper.h"
#include "quillox/utils/QXStringUtils.h"

namespace {

AppDelegate::TeardownObserver gTeardownObserver;

void tornDown(const char* step) {
  if (gTeardownObserver) gTeardownObserver(step);
}

}  // namespace

void AppDelegate::setTeardownObserver(TeardownObserver observer) {
  gTeardownObserver = std::move(observer);
}

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() {
  // While the store and the cipher still work: an open puzzle's board is kept as it stands.
  BoardKeeper::saveAll();
  ContentManager::destroyInstance();
  tornDown("ContentManager");
  GiftManager::destroyInstance();
  tornDown("GiftManager");
  GameConfiguration::destroyInstance();
  tornDown("GameConfiguration");
  User::destroyInstance();
  tornDown("User");
  PatchManager::destroyInstance();
  tornDown("PatchManager");
  SceneManager::destroyInstance();
  tornDown("SceneManager");
  // Nothing else ends these, and their owners are gone now. The scenes have left, so no
  // popup is registered any more but those created and never shown.
  PopupManager::destroyInstance();
  tornDown("PopupManager");
  ReviewHelper::destroyInstance();
  tornDown("ReviewHelper");
  Database::destroyInstance();
  tornDown("Database");
  ContentResourceHelper::destroyInstance();
  tornDown("ContentResourceHelper");
  ConsentManager::destroyInstance();
  tornDown("ConsentManager");
  // After every scene and manager that may still hold advert listeners.
  AdsHelper::destroyInstance();
  tornDown("AdsHelper");
  PluginManager::destroyInstance();
  tornDown("PluginManager");
  // Last: the services end the audio engine, which the scenes above may still have used.
  QXDirector::end();
  tornDown("QXDirector");
}

void AppDelegate::initGLContextAttrs() {
  engine::GLContextAttrs attrs;
  attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
  attrs.depthBits = 24;
  attrs.stencilBits = 8;
  attrs.multisamplingCount = 0;
  setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
  auto* director = engine::Director::getInstance();
  engine::GLView* view = director->getOpenGLView();
  if (!view) {
    // No platform window (a logic-only run): a window-less view of a phone's shape.
    engine::RefPtr<engine::GLView> created =
        engine::GLView::create(WINDOW_TITLE, DESIGN_SIZE_PHONE);
    director->setOpenGLView(created);
    view = created.get();
  }

  director->setDisplayStats(false);
  director->setAnimationInterval(ANIMATION_INTERVAL);

  // Judged on the window's frame, before any design size exists.
  if (QXDirector::isPadResolution())
    view->setDesignResolutionSize(DESIGN_SIZE_PAD.width, DESIGN_SIZE_PAD.height,
                                  engine::ResolutionPolicy::EXACT_FIT);
  else
    view->setDesignResolutionSize(DESIGN_SIZE_PHONE.width, DESIGN_SIZE_PHONE.height,
                                  engine::ResolutionPolicy::FIXED_WIDTH);
  // Chosen once: the pictures a screen has loaded would not follow a later change anyway.
  engine::FileSystem::getInstance()->setResolutionOrder(engine::FileSystem::resolutionOrderFor(
      std::max(view->getScaleX(), view->getScaleY()), {{DIR_RESOLUTION_2X, 2.f}}));

  QXDirector::init();
  // The consent notice's answers are stored by this manager, whenever they come.
  ConsentManager::getInstance();

  // A missing or damaged file decrypts to empty text, which the plug-ins take as "nothing to
  // set up": the start goes on either way.
  initPlugins(QXSecurity::decryptAES256(QXStringUtils::readTextFile(PLUGIN_CONFIG_PATH),
                                        DATA_ENCRYPTION_KEY));

  // The review invitation waits a day after the first start and a day after each showing.
  ReviewHelper::getInstance()->setFirstLockedDay(1);
  ReviewHelper::getInstance()->setLockedDay(1);
  registerCommonPopups();

  PatchManager::getInstance()->init();

  GiftManager::getInstance()->init();
  connectInterstitialHook();

  SceneManager::getInstance()->replace(SceneType::SPLASH);
  return true;
}

void AppDelegate::initPlugins(const std::string& pluginConfig) {
  PluginManager::getInstance()->init(pluginConfig);
}

void AppDelegate::applicationDidEnterBackground() {
  auto* director = engine::Director::getInstance();
  director->getEventDispatcher()->dispatchCustomEvent(QXDirector::EVENT_ENTER_BACKGROUND);
  director->stopAnimation();
}

bool AppDelegate::isFullScreenAdOpen() const {
  return AdsHelper::getInstance()->isFullScreenAdOpened();
}

void AppDelegate::applicationWillEnterForeground() {
  // The advert layer restarts the game when the advert closes.
  if (isFullScreenAdOpen()) return;
  auto* director = engine::Director::getInstance();
  director->getEventDispatcher()->dispatchCustomEvent(QXDirector::EVENT_ENTER_FOREGROUND);
  director->startAnimation();
}
