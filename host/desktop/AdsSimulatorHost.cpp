/*
 * Stands in for a native advert SDK: it answers the bridge calls by method name and sends the
 * results back as native callbacks. Each kind has a slot that goes from loading to loaded and is
 * emptied when its advert opens; only one full-screen advert is open at a time. Loads, callbacks
 * and refreshes run as tasks on thread_, while mutex_ guards the state shared with the callers. A
 * shown advert goes to the presenter, whose screen must then report shown, completed and closed
 * for the matching callbacks to go out.
 */
#include "host/desktop/AdsSimulatorHost.h"

#include <chrono>

namespace host::desktop {

namespace {

namespace cb = quillox::native_callback;

enum Outcome { LOADED, NO_FILL, NETWORK_ERROR, NOT_INITIALIZED };

struct Callbacks {
  const char* loaded;
  const char* failed;
  const char* opened;
  const char* closed;
};

// Indexed by the numeric value of the kind, so the rows must stay in the order of Kind's
// enumerators.
const Callbacks& callbacksOf(AdsSimulatorHost::Kind kind) {
  static const Callbacks table[] = {
      {cb::BANNER_ON_AD_LOADED, cb::BANNER_ON_AD_FAILED_TO_LOAD, cb::BANNER_ON_AD_OPENED,
       cb::BANNER_ON_AD_CLOSED},
      {cb::INTERSTITIAL_ON_AD_LOADED, cb::INTERSTITIAL_ON_AD_FAILED_TO_LOAD,
       cb::INTERSTITIAL_ON_AD_OPENED, cb::INTERSTITIAL_ON_AD_CLOSED},
      {cb::REWARDED_VIDEO_ON_AD_LOADED, cb::REWARDED_VIDEO_ON_AD_FAILED_TO_LOAD,
       cb::REWARDED_VIDEO_ON_AD_OPENED, cb::REWARDED_VIDEO_ON_AD_CLOSED},
  };
  return table[static_cast<int>(kind)];
}

// Any seed but 0 makes the draws repeatable; 0 takes the clock, so runs differ.
std::uint32_t seedOf(const AdsSimulatorSettings& settings) {
  if (settings.seed != 0) return settings.seed;
  return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

AdsSimulatorHost::AdsSimulatorHost(AdsSimulatorSettings settings)
    : settings_(settings), random_(seedOf(settings)) {}

// Posted tasks capture this, so the thread has to stop before the members go.
AdsSimulatorHost::~AdsSimulatorHost() { shutdown(); }

void AdsSimulatorHost::shutdown() { thread_.stop(); }

void AdsSimulatorHost::setPresenter(Presenter presenter) {
  std::lock_guard<std::mutex> lock(mutex_);
  presenter_ = std::move(presenter);
}

void AdsSimulatorHost::setBannerSize(float width, float height) {
  std::lock_guard<std::mutex> lock(mutex_);
  bannerWidth_ = width;
  bannerHeight_ = height;
}

AdsSimulatorSettings AdsSimulatorHost::getSettings() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return settings_;
}

// Loads already under way keep the delay and outcome drawn for them. A seed of 0 leaves the
// generator where it is; any other restarts its sequence.
void AdsSimulatorHost::setSettings(const AdsSimulatorSettings& settings) {
  std::lock_guard<std::mutex> lock(mutex_);
  settings_ = settings;
  if (settings.seed != 0) random_.seed(settings.seed);
}

// Load and show calls return an empty value at once, and their results arrive through callbacks.
// An unknown method name gives an empty value too.
quillox::BridgeValue AdsSimulatorHost::callStaticMethod(const quillox::BridgeCall& call) {
  const std::string& m = call.methodName;
  if (m == "initAd") {
    std::lock_guard<std::mutex> lock(mutex_);
    if (initialized_) return {};
    initialized_ = true;
    // As the usual network SDK does once started: the full-screen adverts are fetched at once,
    // so the first ones are ready before the game's own reload checks come round.
    startLoad(Kind::INTERSTITIAL);
    startLoad(Kind::REWARDED_VIDEO);
    return {};
  }
  if (m == "loadBanner" || m == "loadInterstitial" || m == "loadRewardedVideo") {
    const Kind kind = m == "loadBanner"         ? Kind::BANNER
                      : m == "loadInterstitial" ? Kind::INTERSTITIAL
                                                : Kind::REWARDED_VIDEO;
    std::lock_guard<std::mutex> lock(mutex_);
    startLoad(kind);
    return {};
  }
  if (m == "showBanner") {
    // The presenter is picked under the lock but called after it is released, as it may lead back
    // into this class: the overlay's showBanner calls setBannerSize, which takes the same mutex.
    std::function<void()> present;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Remembered even when no banner is loaded yet; finishLoad sees it and presents the banner
      // on arrival.
      bannerShown_ = true;
      if (slot(Kind::BANNER).loaded) {
        const int creative = slot(Kind::BANNER).creative;
        if (presenter_.showBanner) present = [p = presenter_.showBanner, creative] { p(creative); };
      } else {
        startLoad(Kind::BANNER);
      }
    }
    if (present) present();
    return {};
  }
  if (m == "hideBanner") {
    std::function<void()> hide;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      bannerShown_ = false;
      hide = presenter_.hideBanner;
    }
    if (hide) hide();
    return {};
  }
  if (m == "showInterstitial") {
    show(Kind::INTERSTITIAL);
    return {};
  }
  if (m == "showRewardedVideo") {
    show(Kind::REWARDED_VIDEO);
    return {};
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // Tells whether the game asked for the banner, which can be true before one has loaded.
  if (m == "isBannerVisible") return bannerShown_;
  if (m == "isBannerLoaded") return slot(Kind::BANNER).loaded;
  if (m == "isInterstitialLoaded") return slot(Kind::INTERSTITIAL).loaded;
  if (m == "isRewardedVideoLoaded") return slot(Kind::REWARDED_VIDEO).loaded;
  if (m == "getBannerWidth") return bannerWidth_;
  if (m == "getBannerHeight") return bannerHeight_;
  return {};
}

// The caller holds mutex_. A kind that is loading or loaded is left alone, so at most one load per
// kind is pending. The outcome is drawn here and only delivered after the delay.
void AdsSimulatorHost::startLoad(Kind kind) {
  Slot& s = slot(kind);
  if (s.loading || s.loaded) return;
  s.loading = true;
  int outcome = LOADED;
  double delay = 0;
  // This failure also goes through the thread, so the caller gets its callback after the call and
  // not during it.
  if (!initialized_) {
    outcome = NOT_INITIALIZED;
  } else {
    // The shares apply one after the other: with a failure rate of 0.1 and a fill rate of 0.8, 10%
    // end in a network error, 18% (0.2 of the other 90%) in no fill and 72% load.
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_real_distribution<double> wait(settings_.loadDelayMin, settings_.loadDelayMax);
    // When the maximum is not above the minimum, the delay is the minimum and no number is drawn
    // for it.
    delay =
        settings_.loadDelayMax > settings_.loadDelayMin ? wait(random_) : settings_.loadDelayMin;
    // A share of 1 always holds and 0 never does, whatever the draw.
    if (settings_.failureRate > 0 && unit(random_) < settings_.failureRate)
      outcome = NETWORK_ERROR;
    else if (settings_.fillRate < 1 && unit(random_) >= settings_.fillRate)
      outcome = NO_FILL;
  }
  thread_.post(delay, [this, kind, outcome] { finishLoad(kind, outcome); });
}

// Runs on thread_ and works in stages: update the slot under the lock, send the callback without
// it, then present what was waiting for this load.
void AdsSimulatorHost::finishLoad(Kind kind, int outcome) {
  std::function<void()> present;
  bool showBanner = false;
  int bannerCreative = 0;
  std::function<void(int)> bannerPresenter;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Slot& s = slot(kind);
    s.loading = false;
    if (outcome == LOADED) {
      s.loaded = true;
      // Counts the loads of each kind, so successive adverts get different numbers; the overlay
      // maps them to its pictures.
      s.creative = nextCreative_[static_cast<int>(kind)]++;
      if (kind == Kind::BANNER && bannerShown_) {
        showBanner = true;
        bannerCreative = s.creative;
        bannerPresenter = presenter_.showBanner;
      }
    } else {
      // A failed load also drops the waiting show, so a video loaded later does not open unasked.
      s.showPending = false;
    }
  }
  const Callbacks& c = callbacksOf(kind);
  if (outcome == LOADED) {
    // Sent with the mutex free, so a handler may call this class again.
    fire(c.loaded);
  } else {
    fire(c.failed, {outcome == NO_FILL         ? AdsSimulatorSettings::ERROR_NO_FILL
                    : outcome == NETWORK_ERROR ? AdsSimulatorSettings::ERROR_NETWORK
                                               : ERROR_NOT_INITIALIZED});
    return;
  }
  if (kind == Kind::BANNER) {
    if (showBanner && bannerPresenter) bannerPresenter(bannerCreative);
    scheduleBannerRefresh();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Slot& s = slot(kind);
    // Checked anew under a second lock, because the state may have changed while the callback ran,
    // for example through another advert opening.
    if (s.showPending && !open_) {
      s.showPending = false;
      present = openLocked(kind);
    }
  }
  if (present) present();
}

// At most one refresh is waiting at a time, and an interval of 0 or less turns refreshing off.
// Each successful banner load schedules the next one; a failed load schedules none.
void AdsSimulatorHost::scheduleBannerRefresh() {
  double after = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (bannerRefreshScheduled_ || settings_.bannerRefresh <= 0) return;
    bannerRefreshScheduled_ = true;
    after = settings_.bannerRefresh;
  }
  // The next banner advert replaces the one on screen, as a network's banner refreshes.
  thread_.post(after, [this] {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      bannerRefreshScheduled_ = false;
      // Without this startLoad would return at once, since it skips a loaded slot.
      slot(Kind::BANNER).loaded = false;
      startLoad(Kind::BANNER);
    }
  });
}

// Ignored while an advert is open. An interstitial that is not loaded is simply not shown, while a
// video is remembered and opens when its load finishes, including a load already under way.
void AdsSimulatorHost::show(Kind kind) {
  std::function<void()> present;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (open_) return;
    Slot& s = slot(kind);
    if (s.loaded) {
      present = openLocked(kind);
    } else if (kind == Kind::REWARDED_VIDEO) {
      s.showPending = true;
      startLoad(kind);
    }
  }
  if (present) present();
}

// The caller holds mutex_ and calls the returned function after releasing it. The result is empty
// when there is no presenter, so callers test it first.
std::function<void()> AdsSimulatorHost::openLocked(Kind kind) {
  Slot& s = slot(kind);
  // An advert is used up by opening; the slot has to load again before the next show.
  s.loaded = false;
  Open open;
  open.ad.kind = kind;
  open.ad.creative = s.creative;
  open.ad.seconds =
      kind == Kind::REWARDED_VIDEO ? settings_.videoLength : settings_.interstitialLength;
  // Tells this opening from later ones. If advert 3 is closed and advert 4 opens during the delay,
  // the task for 3 finds serial 4 and does nothing.
  open.serial = ++openSerial_;
  open_ = open;
  auto presenter = presenter_.openFullScreen;
  if (!presenter) return {};
  if (settings_.openDelay <= 0.0) return [presenter, ad = open.ad] { presenter(ad); };
  // The advert counts as open at once (a second show is ignored), but it takes the network's
  // moment to come up; closed or replaced in that moment, it never does.
  return [this, presenter, ad = open.ad, serial = open.serial, delay = settings_.openDelay] {
    // The presenter is called with mutex_ held here, so it must not call this class directly; the
    // overlay's presenter only posts to the main thread.
    thread_.post(delay, [this, presenter, ad, serial] {
      std::lock_guard<std::mutex> lock(mutex_);
      if (open_ && open_->serial == serial) presenter(ad);
    });
  };
}

// Counts once per advert. The callback is posted because the mutex is held here and the handler
// should not run inside the caller.
void AdsSimulatorHost::onFullScreenShown() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!open_ || open_->shown) return;
  open_->shown = true;
  const Kind kind = open_->ad.kind;
  thread_.post(0, [this, kind] { fire(callbacksOf(kind).opened); });
}

void AdsSimulatorHost::onVideoCompleted() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Only a video that was reported as shown can reward, and only once per opening.
  if (!open_ || !open_->shown || open_->ad.kind != Kind::REWARDED_VIDEO || open_->rewarded) return;
  open_->rewarded = true;
  thread_.post(0, [this] {
    fire(cb::REWARDED_VIDEO_ON_REWARDED, {std::string(REWARD_TYPE), REWARD_AMOUNT});
  });
}

void AdsSimulatorHost::onFullScreenClosed() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!open_) return;
  const Kind kind = open_->ad.kind;
  const bool shown = open_->shown;
  // Cleared at once, so a new show is accepted before the posted task has run.
  open_.reset();
  thread_.post(0, [this, kind, shown] {
    // An advert closed before it came up sent no opened callback, so it sends no closed one
    // either. The resume request comes last, after the closed callback has gone out.
    if (shown) fire(callbacksOf(kind).closed);
    // The next advert of the kind is fetched at once, as caching SDKs do.
    {
      std::lock_guard<std::mutex> lock(mutex_);
      startLoad(kind);
    }
    std::function<void()> resume;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      resume = presenter_.resumeGame;
    }
    if (resume) resume();
  });
}

// Callers must not hold mutex_, since the game's handler may call back into this class. Each call
// is made from a task on thread_.
void AdsSimulatorHost::fire(const char* callback, const quillox::BridgeArgs& args) {
  quillox::PluginBridge::getInstance().invokeNativeCallback(quillox::plugin_class::ADS_MANAGER,
                                                            callback, args);
}

bool AdsSimulatorHost::isLoaded(Kind kind) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return slot(kind).loaded;
}

bool AdsSimulatorHost::isLoading(Kind kind) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return slot(kind).loading;
}

// Returns a copy that stays valid after the lock is released. An advert counts from the moment it
// is opened, even if its screen has yet to appear.
std::optional<AdsSimulatorHost::FullScreen> AdsSimulatorHost::getOpenAdvert() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!open_) return std::nullopt;
  return open_->ad;
}

bool AdsSimulatorHost::isBannerShown() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return bannerShown_;
}

}  // namespace host::desktop
