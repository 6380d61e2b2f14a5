#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "quillox/plugins/ads/AdListener.h"
#include "quillox/plugins/ads/AdsConfig.h"
#include "quillox/plugins/ads/AdsEventDispatcher.h"
#include "quillox/plugins/ads/RewardedVideoAdListener.h"

// The game's side of the adverts: it starts the platform's advert plug-in
// ("com/quillox/plugins/ads/AdsManager"), loads adverts automatically, shows them, and keeps
// whether one is open. The platform side shows the adverts and reports through its native
// callbacks, on its own thread: those reach this helper's own listener of each advert there
// (which keeps the opened flags, atomic), and the dispatcher hands them to the game's
// listeners on the main thread.
//
// Main thread, except the native callbacks.
class AdsHelper : public engine::Ref {
 public:
  static constexpr const char* AUTO_LOAD_SCHEDULER_KEY = "AUTO_LOAD_SCHEDULER";

  struct AdInfo {
    AdType type = AdType::BANNER;
    // The helper's own listener of the advert (a RewardedVideoAdListener for the video); null
    // until init.
    engine::RefPtr<AdListener> listener;
    bool active = true;
  };

  static AdsHelper* getInstance();
  // Cancels the automatic loading, lets go of the native callbacks (waiting for one that is
  // running on the platform's thread), the own listeners and the dispatcher.
  static void destroyInstance();

  // Once; later calls are ignored.
  void init(const AdsConfig& config);
  bool isInitialized() const { return initialized_; }
  // Seconds between load checks of the adverts that are active and neither loaded nor open;
  // 0 stops them. Setting the current value changes nothing.
  void setAutoLoad(float seconds);
  float getAutoLoadInterval() const { return autoLoadInterval_; }

  // An inactive advert is neither loaded nor shown.
  void setActiveBanner(bool active) { banner_.active = active; }
  void setActiveInterstitial(bool active) { interstitial_.active = active; }
  void setActiveRewardedVideo(bool active) { rewardedVideo_.active = active; }

  void loadBanner();
  void loadInterstitial();
  void loadRewardedVideo();

  // When the advert is active: the listener (may be null) is registered for it, its type set
  // to the advert's, and the platform asked to show it. Inactive: nothing at all.
  static void showBanner(AdListener* listener);
  static void showInterstitial(AdListener* listener);
  static void showRewardedVideo(AdListener* listener);
  static void hideBanner();

  // The platform's answers, at once.
  static bool isBannerVisible();
  static bool isBannerLoaded();
  static bool isInterstitialLoaded();
  static bool isRewardedVideoLoaded();
  static float getBannerWidth();
  static float getBannerHeight();

  virtual AdsConfig getConfig() const { return config_; }
  // Null until init.
  virtual AdsEventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
  // A full-screen or banner advert is open (the platform said so).
  virtual bool isAdOpened() const { return adOpened_.load(); }
  virtual AdInfo getBanner() const { return banner_; }
  virtual AdInfo getInterstitial() const { return interstitial_; }
  virtual AdInfo getRewardedVideo() const { return rewardedVideo_; }

  // Whether the interstitial or the rewarded video is open (their own listeners' flags).
  bool isFullScreenAdOpened() const;

  AdsHelper() = default;
  ~AdsHelper() override;

 private:
  // What the native callbacks reach, from the platform's thread; cut off (under its lock) when
  // the helper goes.
  struct NativeLink {
    std::mutex mutex;
    AdsHelper* helper = nullptr;
  };

  void initListeners();
  void registerNativeCallbacks();
  void unregisterNativeCallbacks();
  AdListener* makeOwnListener(AdType type);
  void autoLoad();
  static void show(AdInfo& info, AdListener* listener, const char* method);

  bool initialized_ = false;
  AdsConfig config_;
  std::unique_ptr<AdsEventDispatcher> eventDispatcher_;
  float autoLoadInterval_ = 0.f;
  std::atomic<bool> adOpened_{false};
  AdInfo banner_{AdType::BANNER, nullptr, true};
  AdInfo interstitial_{AdType::INTERSTITIAL, nullptr, true};
  AdInfo rewardedVideo_{AdType::REWARDED_VIDEO, nullptr, true};
  std::shared_ptr<NativeLink> nativeLink_;
};
