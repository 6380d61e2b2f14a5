/*
 * Connects the game to the platform's advert plug-in through the bridge: calls go out as static
 * methods named by string, and events come back as native callbacks. init builds the dispatcher
 * and the helper's own listeners, registers the callbacks, then starts the plug-in. An event then
 * passes through the NativeLink lock to the own listener, which updates the opened flags where
 * needed and hands it to the dispatcher. A repeating check requests active adverts that are not
 * loaded, and destruction takes this chain apart from the native end first.
 */
#include "quillox/plugins/ads/AdsHelper.h"

#include "quillox/plugins/PluginBridge.h"
#include "quillox/utils/QXScheduleHelper.h"

namespace {

// Holds the reference that destroyInstance releases; null until the first getInstance and again
// after destroyInstance.
AdsHelper* gInstance = nullptr;

constexpr const char* ADS_MANAGER = quillox::plugin_class::ADS_MANAGER;

quillox::PluginBridge& bridge() { return quillox::PluginBridge::getInstance(); }

// The native callbacks of one advert, by AdType.
struct AdCallbacks {
  AdType type;
  const char* loaded;
  const char* failed;
  const char* opened;
  const char* closed;
};

namespace cb = quillox::native_callback;
// Registration and removal both loop over this table, which keeps the two matched. The reward
// callback is handled apart from it, since only the rewarded video has one.
constexpr AdCallbacks AD_CALLBACKS[] = {
    {AdType::BANNER, cb::BANNER_ON_AD_LOADED, cb::BANNER_ON_AD_FAILED_TO_LOAD,
     cb::BANNER_ON_AD_OPENED, cb::BANNER_ON_AD_CLOSED},
    {AdType::INTERSTITIAL, cb::INTERSTITIAL_ON_AD_LOADED, cb::INTERSTITIAL_ON_AD_FAILED_TO_LOAD,
     cb::INTERSTITIAL_ON_AD_OPENED, cb::INTERSTITIAL_ON_AD_CLOSED},
    {AdType::REWARDED_VIDEO, cb::REWARDED_VIDEO_ON_AD_LOADED,
     cb::REWARDED_VIDEO_ON_AD_FAILED_TO_LOAD, cb::REWARDED_VIDEO_ON_AD_OPENED,
     cb::REWARDED_VIDEO_ON_AD_CLOSED},
};

}  // namespace

AdsHelper* AdsHelper::getInstance() {
  if (!gInstance) gInstance = new AdsHelper();
  return gInstance;
}

void AdsHelper::destroyInstance() {
  if (!gInstance) return;
  AdsHelper* instance = gInstance;
  // Cleared before the release, so gInstance does not point at a helper that is being destroyed.
  gInstance = nullptr;
  instance->release();
}

AdsHelper::~AdsHelper() {
  // Comes first because a running callback uses the own listeners and the dispatcher, which are
  // let go below.
  unregisterNativeCallbacks();
  // The scheduled function captures this, so it must not outlast the helper.
  QXScheduleHelper::unschedule(this, AUTO_LOAD_SCHEDULER_KEY);
  banner_.listener = nullptr;
  interstitial_.listener = nullptr;
  rewardedVideo_.listener = nullptr;
  eventDispatcher_.reset();
}

void AdsHelper::init(const AdsConfig& config) {
  if (initialized_) return;
  initialized_ = true;
  config_ = config;
  // The order matters: the listeners capture the dispatcher and the callbacks call the listeners,
  // so both must exist before registration. Registration precedes initAd so that an event raised
  // during start-up finds its callback.
  initListeners();
  registerNativeCallbacks();
  bridge().callStaticVoidMethod(ADS_MANAGER, "initAd", config_.appId, config_.bannerUnitId,
                                config_.interstitialUnitId, config_.rewardedVideoUnitId);
  // While autoLoadInterval_ is still its initial 0, a configured 0 returns at once and schedules
  // nothing.
  setAutoLoad(config_.autoLoadInterval);
}

AdListener* AdsHelper::makeOwnListener(AdType type) {
  // The video needs the derived class because its reward callback casts the listener to
  // RewardedVideoAdListener.
  AdListener* listener = type == AdType::REWARDED_VIDEO
                             ? static_cast<AdListener*>(RewardedVideoAdListener::create())
                             : AdListener::create(type);
  // These run on the platform's thread: only atomics are written and the dispatcher posts.
  AdsEventDispatcher* dispatcher = eventDispatcher_.get();
  listener->onAdLoaded = [dispatcher, type] { dispatcher->dispatchLoadedEvent(type); };
  listener->onAdFailedToLoad = [dispatcher, type](int errorCode) {
    dispatcher->dispatchFailedToLoadEvent(type, errorCode);
  };
  // The listener is captured raw: a counted reference inside its own callback would be a cycle
  // that keeps it alive. Both flags are written before the dispatch, so they are set by the time
  // the event is posted.
  listener->onAdOpened = [this, listener, dispatcher, type] {
    adOpened_ = true;
    listener->setOpened(true);
    dispatcher->dispatchOpenedEvent(type);
  };
  listener->onAdClosed = [this, listener, dispatcher, type] {
    adOpened_ = false;
    listener->setOpened(false);
    dispatcher->dispatchClosedEvent(type);
  };
  if (type == AdType::REWARDED_VIDEO)
    static_cast<RewardedVideoAdListener*>(listener)->onRewarded =
        [dispatcher](const std::string& rewardType, int amount) {
          dispatcher->dispatchRewardedEvent(rewardType, amount);
        };
  return listener;
}

void AdsHelper::initListeners() {
  eventDispatcher_ = std::make_unique<AdsEventDispatcher>();
  banner_.listener = makeOwnListener(AdType::BANNER);
  interstitial_.listener = makeOwnListener(AdType::INTERSTITIAL);
  rewardedVideo_.listener = makeOwnListener(AdType::REWARDED_VIDEO);
}

void AdsHelper::registerNativeCallbacks() {
  nativeLink_ = std::make_shared<NativeLink>();
  nativeLink_->helper = this;
  // The callbacks hold the link weakly and reach the helper only through it, so one that starts
  // late finds no link or a null helper and returns.
  std::weak_ptr<NativeLink> weak = nativeLink_;
  // Runs fn on the helper's own listener of the advert, unless the helper is going.
  auto on = [weak](AdType type, auto fn) {
    return [weak, type, fn](const quillox::BridgeArgs& args) {
      auto link = weak.lock();
      if (!link) return;
      // Held while the listener runs, which is what makes unregisterNativeCallbacks wait for a
      // callback in progress.
      std::lock_guard<std::mutex> lock(link->mutex);
      if (!link->helper) return;
      AdsHelper& helper = *link->helper;
      AdInfo& info = type == AdType::BANNER         ? helper.banner_
                     : type == AdType::INTERSTITIAL ? helper.interstitial_
                                                    : helper.rewardedVideo_;
      if (info.listener) fn(*info.listener, args);
    };
  };
  for (const AdCallbacks& ad : AD_CALLBACKS) {
    bridge().setNativeCallback(ADS_MANAGER, ad.loaded, "()",
                               on(ad.type, [](AdListener& l, const quillox::BridgeArgs&) {
                                 if (l.onAdLoaded) l.onAdLoaded();
                               }));
    bridge().setNativeCallback(ADS_MANAGER, ad.failed, "(I)",
                               on(ad.type, [](AdListener& l, const quillox::BridgeArgs& args) {
                                 // The "(I)" signature gives one int, the error code in args[0].
                                 // The type read here must match the signature, or std::get
                                 // throws.
                                 if (l.onAdFailedToLoad) l.onAdFailedToLoad(std::get<int>(args[0]));
                               }));
    bridge().setNativeCallback(ADS_MANAGER, ad.opened, "()",
                               on(ad.type, [](AdListener& l, const quillox::BridgeArgs&) {
                                 if (l.onAdOpened) l.onAdOpened();
                               }));
    bridge().setNativeCallback(ADS_MANAGER, ad.closed, "()",
                               on(ad.type, [](AdListener& l, const quillox::BridgeArgs&) {
                                 if (l.onAdClosed) l.onAdClosed();
                               }));
  }
  bridge().setNativeCallback(
      ADS_MANAGER, cb::REWARDED_VIDEO_ON_REWARDED, "(Ljava/lang/String;I)",
      on(AdType::REWARDED_VIDEO, [](AdListener& l, const quillox::BridgeArgs& args) {
        // The cast relies on makeOwnListener having created the derived class for this type. The
        // arguments follow the signature: the string at 0, the int at 1.
        auto& rewarded = static_cast<RewardedVideoAdListener&>(l);
        if (rewarded.onRewarded)
          rewarded.onRewarded(std::get<std::string>(args[0]), std::get<int>(args[1]));
      }));
}

void AdsHelper::unregisterNativeCallbacks() {
  // The link is made in init, so without it nothing was registered.
  if (!nativeLink_) return;
  for (const AdCallbacks& ad : AD_CALLBACKS)
    for (const char* name : {ad.loaded, ad.failed, ad.opened, ad.closed})
      bridge().removeNativeCallback(ADS_MANAGER, name);
  bridge().removeNativeCallback(ADS_MANAGER, cb::REWARDED_VIDEO_ON_REWARDED);
  // A callback running on the platform's thread finishes before the helper goes.
  std::lock_guard<std::mutex> lock(nativeLink_->mutex);
  nativeLink_->helper = nullptr;
}

void AdsHelper::setAutoLoad(float seconds) {
  // Starting from 0, a call with 30 schedules a check every 30 seconds, a second 30 leaves the
  // running timer alone, and 0 then only unschedules.
  if (seconds == autoLoadInterval_) return;
  autoLoadInterval_ = seconds;
  QXScheduleHelper::unschedule(this, AUTO_LOAD_SCHEDULER_KEY);
  if (seconds != 0.f)
    QXScheduleHelper::schedule([this](float) { autoLoad(); }, this, seconds,
                               AUTO_LOAD_SCHEDULER_KEY);
}

void AdsHelper::autoLoad() {
  // Also guards the listeners used below, which are null until init.
  if (!initialized_) return;
  if (banner_.active && !isBannerLoaded()) loadBanner();
  // An open full-screen advert is skipped, so its next load waits for a check after it has closed.
  // The banner is judged by the loaded answer alone.
  if (interstitial_.active && !interstitial_.listener->isOpened() && !isInterstitialLoaded())
    loadInterstitial();
  if (rewardedVideo_.active && !rewardedVideo_.listener->isOpened() && !isRewardedVideoLoaded())
    loadRewardedVideo();
}

void AdsHelper::loadBanner() {
  if (banner_.active) bridge().callStaticVoidMethod(ADS_MANAGER, "loadBanner");
}

void AdsHelper::loadInterstitial() {
  if (interstitial_.active) bridge().callStaticVoidMethod(ADS_MANAGER, "loadInterstitial");
}

void AdsHelper::loadRewardedVideo() {
  if (rewardedVideo_.active) bridge().callStaticVoidMethod(ADS_MANAGER, "loadRewardedVideo");
}

void AdsHelper::show(AdInfo& info, AdListener* listener, const char* method) {
  if (!info.active) return;
  AdsHelper* helper = getInstance();
  // Registered before the platform is asked, so the listener is in place for the first event of
  // this show. The dispatcher is null until init.
  if (listener && helper->eventDispatcher_)
    helper->eventDispatcher_->addListener(info.type, listener);
  bridge().callStaticVoidMethod(ADS_MANAGER, method);
}

void AdsHelper::showBanner(AdListener* listener) {
  show(getInstance()->banner_, listener, "showBanner");
}

void AdsHelper::showInterstitial(AdListener* listener) {
  show(getInstance()->interstitial_, listener, "showInterstitial");
}

void AdsHelper::showRewardedVideo(AdListener* listener) {
  show(getInstance()->rewardedVideo_, listener, "showRewardedVideo");
}

void AdsHelper::hideBanner() { bridge().callStaticVoidMethod(ADS_MANAGER, "hideBanner"); }

bool AdsHelper::isBannerVisible() {
  return bridge().callStaticBooleanMethod(ADS_MANAGER, "isBannerVisible");
}

bool AdsHelper::isBannerLoaded() {
  return bridge().callStaticBooleanMethod(ADS_MANAGER, "isBannerLoaded");
}

bool AdsHelper::isInterstitialLoaded() {
  return bridge().callStaticBooleanMethod(ADS_MANAGER, "isInterstitialLoaded");
}

bool AdsHelper::isRewardedVideoLoaded() {
  return bridge().callStaticBooleanMethod(ADS_MANAGER, "isRewardedVideoLoaded");
}

float AdsHelper::getBannerWidth() {
  return bridge().callStaticFloatMethod(ADS_MANAGER, "getBannerWidth");
}

float AdsHelper::getBannerHeight() {
  return bridge().callStaticFloatMethod(ADS_MANAGER, "getBannerHeight");
}

bool AdsHelper::isFullScreenAdOpened() const {
  // The null checks make this false before init. The banner does not count here, unlike in
  // isAdOpened.
  return (interstitial_.listener && interstitial_.listener->isOpened()) ||
         (rewardedVideo_.listener && rewardedVideo_.listener->isOpened());
}
