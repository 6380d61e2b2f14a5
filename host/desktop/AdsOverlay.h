#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "host/desktop/AdsSimulatorHost.h"

namespace engine {
class DrawNode;
class EventDispatcher;
class EventListenerTouchOneByOne;
class Label;
class Sprite;
}  // namespace engine

namespace host::desktop {

// What the advert simulator shows, as the Director's overlay (drawn last, out of the game's
// reach): the banner strip along the bottom of the window, over the game, and the full-screen
// advert. While a full-screen advert is up it takes all of the view's input (the game hears
// none) and the game is stopped as a phone stops it for an advert's own screen: the
// application's background step, and its foreground step once the advert's closed callback
// has gone out.
//
// An interstitial is a house advert (another puzzle of the game, or "more games") with a
// countdown in the corner that becomes the close button. A rewarded video is a moving picture
// with a visible countdown and a skip button: played to its end it reports the reward and shows
// a closing card; skipped, it reports nothing but the close. Escape / the back key work as the
// close button.
//
// Main thread; the presenter it makes may be called from any thread.
class AdsOverlay : public engine::Node {
 public:
  static constexpr float BANNER_HEIGHT = 100.f;
  static constexpr float CLOSE_BUTTON_SIZE = 96.f;
  // The house adverts, generated with the content.
  static constexpr const char* INTERSTITIAL_PICTURES[] = {"images/ads/house_puzzles.png",
                                                          "images/ads/house_more_games.png"};
  static constexpr const char* BANNER_PICTURES[] = {"images/ads/house_banner_puzzles.png",
                                                    "images/ads/house_banner_more_games.png"};
  static constexpr const char* VIDEO_PICTURE = "images/ads/house_video.png";
  static constexpr const char* FONT = "fonts/Commodore.ttf";

  static AdsOverlay* create(std::shared_ptr<AdsSimulatorHost> host);
  AdsOverlay() = default;
  ~AdsOverlay() override;
  bool init(std::shared_ptr<AdsSimulatorHost> host);

  // Posts each request to the main thread; requests that arrive once the overlay is gone do
  // nothing.
  AdsSimulatorHost::Presenter makePresenter();

  void showBanner(int creative);
  void hideBanner();
  void openFullScreen(const AdsSimulatorHost::FullScreen& ad);
  // The close button (or the back key): closes when the advert can be closed now.
  bool close();

  bool isBannerShown() const;
  bool isFullScreenOpen() const { return open_.has_value(); }
  // Seconds until the interstitial can be closed, or until the video ends; 0 once there.
  float getSecondsLeft() const;
  bool isClosable() const;

  // The Director calls it every frame, also while the game is stopped.
  void update(float dt) override;
  void cleanup() override;
  // The open advert: kind, seconds left, closable (and, for a video, whether it rewarded).
  void addDumpInfo(engine::ValueMap& info) const override;

 private:
  struct Open {
    AdsSimulatorHost::FullScreen ad;
    float elapsed = 0.f;
    bool completed = false;
  };

  // The window may not exist yet when the overlay is made; each advert measures it again.
  void fitWindow();
  void buildBanner();
  void buildFullScreen(const AdsSimulatorHost::FullScreen& ad);
  void layoutFullScreen();
  void takeInput();
  void releaseInput();
  engine::Rect closeButtonRect() const;

  std::weak_ptr<AdsSimulatorHost> host_;
  std::shared_ptr<AdsOverlay*> self_;
  engine::Size win_;
  engine::Node* banner_ = nullptr;
  engine::Sprite* bannerPicture_ = nullptr;
  engine::Node* fullScreen_ = nullptr;
  engine::Node* picture_ = nullptr;
  engine::Label* countdown_ = nullptr;
  engine::Label* caption_ = nullptr;
  engine::Node* closeButton_ = nullptr;
  engine::DrawNode* progress_ = nullptr;
  std::optional<Open> open_;
  engine::RefPtr<engine::EventDispatcher> input_;
  engine::RefPtr<engine::EventListenerTouchOneByOne> bannerTouches_;
  bool gameStopped_ = false;
};

}  // namespace host::desktop
