#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>

#include "host/desktop/AdsSimulatorSettings.h"
#include "host/desktop/SimulatorThread.h"
#include "quillox/plugins/PluginBridge.h"

namespace host::desktop {

// "com/quillox/plugins/ads/AdsManager" on the desktop: an advert network simulated on its own
// thread. Loads take the configured delay there and then succeed, find no fill or fail as a
// network would; every outcome and every step of a shown advert is reported through the
// bridge's native callbacks from that thread, exactly as the platform's SDK would.
//
// Showing is the presenter's job (the window's overlay): the host tells it what to put up, and
// it tells the host what the player did (the advert is on screen, the video played to its end,
// the advert was closed). A rewarded video rewards only when it played to the end; an
// interstitial only shows when one is loaded, while a video asked for before it is loaded
// shows as soon as its load ends (or reports the failure). One full-screen advert at a time: a
// show while one is open is ignored.
//
// Like the caching SDKs it stands for, it fetches an interstitial and a video as soon as it is
// started (initAd), and the next one of a kind as soon as one has closed.
//
// Bridge calls and the presenter's reports may come from any thread.
class AdsSimulatorHost : public quillox::PluginHost {
 public:
  enum class Kind { BANNER, INTERSTITIAL, REWARDED_VIDEO };
  struct FullScreen {
    Kind kind = Kind::INTERSTITIAL;
    // Which house advert (0-based, cycling through the pictures the presenter has).
    int creative = 0;
    // The interstitial's wait before it can be closed, or the video's length.
    double seconds = 0;
  };
  // Called from any thread (the presenter hands the work to the main thread itself).
  struct Presenter {
    std::function<void(int creative)> showBanner;
    std::function<void()> hideBanner;
    std::function<void(const FullScreen& ad)> openFullScreen;
    // After a full-screen advert's closed callback: the game may carry on.
    std::function<void()> resumeGame;
  };
  static constexpr const char* REWARD_TYPE = "reward";
  static constexpr int REWARD_AMOUNT = 1;
  // Error code of a load asked for before initAd.
  static constexpr int ERROR_NOT_INITIALIZED = 0;

  explicit AdsSimulatorHost(AdsSimulatorSettings settings = {});
  // Stops the simulator's thread; nothing is reported afterwards.
  ~AdsSimulatorHost() override;

  quillox::BridgeValue callStaticMethod(const quillox::BridgeCall& call) override;

  void setPresenter(Presenter presenter);
  // What getBannerWidth / getBannerHeight answer (window pixels).
  void setBannerSize(float width, float height);
  AdsSimulatorSettings getSettings() const;
  void setSettings(const AdsSimulatorSettings& settings);

  // ---- the presenter's reports ----------------------------------------------------------
  // The full-screen advert is on screen: its opened callback.
  void onFullScreenShown();
  // The video played to its end: the reward callback, once per video.
  void onVideoCompleted();
  // The player closed the advert: the closed callback, then the presenter's resumeGame.
  void onFullScreenClosed();

  // ---- state (tests, scene dump) ---------------------------------------------------------
  bool isLoaded(Kind kind) const;
  bool isLoading(Kind kind) const;
  std::optional<FullScreen> getOpenAdvert() const;
  bool isBannerShown() const;
  // Stops the thread now (program end); later calls report nothing.
  void shutdown();

 private:
  struct Slot {
    bool loading = false;
    bool loaded = false;
    // A video asked for before it was loaded: shown when the load ends.
    bool showPending = false;
    int creative = 0;
  };
  struct Open {
    FullScreen ad;
    // Tells a presentation still waiting out the open delay whether its advert is the one open.
    std::uint64_t serial = 0;
    bool shown = false;
    bool rewarded = false;
  };

  Slot& slot(Kind kind) { return slots_[static_cast<int>(kind)]; }
  const Slot& slot(Kind kind) const { return slots_[static_cast<int>(kind)]; }
  // With the lock held: starts a load unless one runs or an advert waits.
  void startLoad(Kind kind);
  void finishLoad(Kind kind, int outcome);
  void show(Kind kind);
  // With the lock held: the advert leaves its slot and goes on screen; the presenter call to
  // make after unlocking.
  std::function<void()> openLocked(Kind kind);
  void fire(const char* callback, const quillox::BridgeArgs& args = {});
  void scheduleBannerRefresh();

  mutable std::mutex mutex_;
  AdsSimulatorSettings settings_;
  std::mt19937 random_;
  bool initialized_ = false;
  Slot slots_[3];
  // Each kind cycles through its own house adverts.
  int nextCreative_[3] = {0, 0, 0};
  std::optional<Open> open_;
  std::uint64_t openSerial_ = 0;
  bool bannerShown_ = false;
  bool bannerRefreshScheduled_ = false;
  float bannerWidth_ = 0.f;
  float bannerHeight_ = 0.f;
  Presenter presenter_;
  SimulatorThread thread_;
};

}  // namespace host::desktop
