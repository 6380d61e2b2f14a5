/*
 * Draws the simulated adverts and reports to the host what happens to them. Requests come in
 * through the presenter, are moved to the main thread and end in showBanner, hideBanner or
 * openFullScreen. For a full-screen advert, open_ is the state the rest depends on: update
 * advances its time and lays the views out again, and close clears it. The host hears of shown,
 * completed and closed in that order, and its resumeGame request later brings the game back to the
 * foreground. The overlay holds the host weakly, so each report is skipped once the host is gone.
 */
#include "host/desktop/AdsOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/platform/GLView.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"

namespace host::desktop {

namespace {

using Kind = AdsSimulatorHost::Kind;

// Before every listener of the game, the services' screen lock included (-1).
constexpr int BANNER_TOUCH_PRIORITY = -1000;
constexpr engine::Color4B BANNER_BACKGROUND{24, 28, 44, 255};
constexpr engine::Color4B FULL_SCREEN_BACKGROUND{10, 12, 20, 255};
constexpr engine::Color4F CLOSE_DISC{0.f, 0.f, 0.f, 0.6f};
constexpr engine::Color4F CLOSE_CROSS{1.f, 1.f, 1.f, 1.f};
constexpr engine::Color4F PROGRESS_TRACK{1.f, 1.f, 1.f, 0.25f};
constexpr engine::Color4F PROGRESS_FILL{1.f, 0.84f, 0.f, 1.f};
constexpr float PROGRESS_HEIGHT = 12.f;
constexpr float MARGIN = 24.f;

// Names for the dump; a value outside the enum gives an empty string.
const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::BANNER:
      return "banner";
    case Kind::INTERSTITIAL:
      return "interstitial";
    case Kind::REWARDED_VIDEO:
      return "rewarded_video";
  }
  return "";
}

// The host's creative number only grows, so it is wrapped to the array: with two pictures,
// creative 5 gives index 1. A negative number counts as 0.
template <std::size_t N>
const char* pick(const char* const (&pictures)[N], int creative) {
  return pictures[static_cast<std::size_t>(std::max(creative, 0)) % N];
}

// The picture, or (without the generated content) a plain panel, so an advert always shows.
engine::Node* pictureOrPanel(const std::string& path, const engine::Size& size,
                             const engine::Color4B& color) {
  if (engine::Sprite* sprite = engine::Sprite::create(path)) return sprite;
  return engine::LayerColor::create(color, size.width, size.height);
}

// Null when the font cannot be loaded, so callers check the result and the advert goes on without
// that text.
engine::Label* label(const std::string& text, float size) {
  engine::Label* l = engine::Label::createWithTTF(text, AdsOverlay::FONT, size);
  if (l) l->setTextColor(engine::Color4B{255, 255, 255, 255});
  return l;
}

}  // namespace

AdsOverlay* AdsOverlay::create(std::shared_ptr<AdsSimulatorHost> host) {
  return engine::createRef<AdsOverlay>(std::move(host));
}

// The view must not keep a dispatcher that is released together with this overlay.
AdsOverlay::~AdsOverlay() { releaseInput(); }

bool AdsOverlay::init(std::shared_ptr<AdsSimulatorHost> host) {
  if (!engine::Node::init() || !host) return false;
  setName("ads_overlay");
  host_ = host;
  // A shared holder of the raw pointer. Presenter requests keep only a weak reference to it, so
  // resetting it cuts them all off without the overlay's own reference count being involved.
  self_ = std::make_shared<AdsOverlay*>(this);
  input_ = engine::EventDispatcher::create();
  buildBanner();

  // The view's input goes to this dispatcher while a full-screen advert is up.
  auto* touches = engine::EventListenerTouchOneByOne::create();
  // Every touch is claimed and swallowed, but only one released inside the close button's square
  // asks to close. Whether closing is allowed yet is decided in close itself.
  touches->setSwallowTouches(true);
  touches->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
  touches->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
    if (closeButtonRect().containsPoint(touch->getLocation())) close();
  };
  input_->addEventListenerWithFixedPriority(touches, -1);
  auto* keys = engine::EventListenerKeyboard::create();
  keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code == engine::EventKeyboard::KeyCode::KEY_BACK) close();
  };
  input_->addEventListenerWithFixedPriority(keys, -1);

  // The banner strip sits over the game, which must not hear taps on it.
  bannerTouches_ = engine::EventListenerTouchOneByOne::create();
  bannerTouches_->setSwallowTouches(true);
  bannerTouches_->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
    // Only the strip is claimed: a touch at y 99 stops here, one at y 100 goes on to the game.
    // While the banner is hidden nothing is claimed.
    return isBannerShown() && touch->getLocation().y < BANNER_HEIGHT;
  };
  // Unlike the two listeners above, this one joins the game's own dispatcher, since the game keeps
  // running under a banner. It captures this, so cleanup has to take it out again.
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
      bannerTouches_.get(), BANNER_TOUCH_PRIORITY);

  fitWindow();
  return true;
}

// Measures the window and tells the host the banner's size in view units: with a vertical scale of
// 0.5 the strip of 100 is reported as 50 high. Without a view the factor is 1.
void AdsOverlay::fitWindow() {
  auto* director = engine::Director::getInstance();
  win_ = director->getWinSize();
  setContentSize(win_);
  if (banner_) banner_->setContentSize({win_.width, BANNER_HEIGHT});
  const engine::GLView* view = director->getOpenGLView();
  const float scale = view ? view->getScaleY() : 1.f;
  if (auto host = host_.lock()) host->setBannerSize(win_.width * scale, BANNER_HEIGHT * scale);
}

// In init this runs before the first fitWindow, so the strip starts with the width of an
// unmeasured window and gets its real one from fitWindow.
void AdsOverlay::buildBanner() {
  banner_ = engine::LayerColor::create(BANNER_BACKGROUND, win_.width, BANNER_HEIGHT);
  banner_->setName("ad_banner");
  banner_->setVisible(false);
  addChild(banner_, 0);
}

AdsSimulatorHost::Presenter AdsOverlay::makePresenter() {
  std::weak_ptr<AdsOverlay*> weak = self_;
  // The weak reference is locked when the task runs, not when it is posted, because the overlay
  // may be cleaned up in between. The lock keeps only the holder alive; that is enough as cleanup
  // runs on the main thread too.
  auto onMain = [weak](auto fn) {
    engine::Director::getInstance()->performInMainThread([weak, fn] {
      if (auto self = weak.lock()) fn(**self);
    });
  };
  AdsSimulatorHost::Presenter presenter;
  presenter.showBanner = [onMain](int creative) {
    onMain([creative](AdsOverlay& o) { o.showBanner(creative); });
  };
  presenter.hideBanner = [onMain] { onMain([](AdsOverlay& o) { o.hideBanner(); }); };
  presenter.openFullScreen = [onMain](const AdsSimulatorHost::FullScreen& ad) {
    // The advert is captured by value, since the caller's reference may be gone when the task
    // runs.
    onMain([ad](AdsOverlay& o) { o.openFullScreen(ad); });
  };
  presenter.resumeGame = [onMain] {
    onMain([](AdsOverlay& o) {
      // Does nothing when the game was not stopped, or when another advert has opened since the
      // last one closed. In that case the game stays in the background until the newer advert has
      // closed.
      if (!o.gameStopped_ || o.open_) return;
      o.gameStopped_ = false;
      if (auto* app = engine::Application::getInstance()) app->applicationWillEnterForeground();
    });
  };
  return presenter;
}

void AdsOverlay::showBanner(int creative) {
  fitWindow();
  if (bannerPicture_) bannerPicture_->removeFromParent();
  // Without the picture the strip still appears, as a plain background.
  bannerPicture_ = engine::Sprite::create(pick(BANNER_PICTURES, creative));
  if (bannerPicture_) {
    const engine::Size size = bannerPicture_->getContentSize();
    bannerPicture_->setAnchorPoint({0.5f, 0.5f});
    bannerPicture_->setPosition({win_.width / 2, BANNER_HEIGHT / 2});
    // The smaller ratio fits the whole picture into the strip: in a window 720 wide, a picture of
    // 1440 x 100 gets min(0.5, 1) = 0.5 and is drawn 720 x 50.
    if (size.width > 0 && size.height > 0)
      bannerPicture_->setScale(std::min(win_.width / size.width, BANNER_HEIGHT / size.height));
    banner_->addChild(bannerPicture_);
  }
  banner_->setVisible(true);
}

void AdsOverlay::hideBanner() { banner_->setVisible(false); }

bool AdsOverlay::isBannerShown() const { return banner_ && banner_->isVisible(); }

// A second advert is ignored while one is open. The order matters: open_ is set before the layout,
// which reads it, and the window is measured before the views are built from win_. The host is
// told last, when the advert is up and the game is stopped.
void AdsOverlay::openFullScreen(const AdsSimulatorHost::FullScreen& ad) {
  if (open_) return;
  open_ = Open{ad, 0.f, false};
  fitWindow();
  buildFullScreen(ad);
  layoutFullScreen();
  takeInput();
  // As a phone does when an advert's own screen comes up: the game goes to the background.
  if (auto* app = engine::Application::getInstance()) {
    gameStopped_ = true;
    app->applicationDidEnterBackground();
  }
  if (auto host = host_.lock()) host->onFullScreenShown();
}

// Builds the views without their changing parts; the countdown, caption and progress bar are
// filled in by layoutFullScreen. The picture lies at the back, the badge and bar above it, and the
// texts and close button on top.
void AdsOverlay::buildFullScreen(const AdsSimulatorHost::FullScreen& ad) {
  fullScreen_ = engine::LayerColor::create(FULL_SCREEN_BACKGROUND, win_.width, win_.height);
  fullScreen_->setName("ad_fullscreen");
  addChild(fullScreen_, 1);

  const bool video = ad.kind == Kind::REWARDED_VIDEO;
  picture_ = pictureOrPanel(video ? VIDEO_PICTURE : pick(INTERSTITIAL_PICTURES, ad.creative), win_,
                            engine::Color4B{40, 90, 160, 255});
  picture_->setName(video ? "ad_video_picture" : "ad_picture");
  // The layout moves the picture by its lower left corner, so the anchor must stay there.
  picture_->setAnchorPoint({0.f, 0.f});
  const engine::Size size = picture_->getContentSize();
  // The larger ratio covers the window, and whatever sticks out is cut off at its edge: a picture
  // of 1000 x 500 in a window of 500 x 500 gets max(0.5, 1) = 1.
  if (size.width > 0 && size.height > 0)
    picture_->setScale(std::max(win_.width / size.width, win_.height / size.height));
  fullScreen_->addChild(picture_, 0);

  if (auto* badge = label("AD", 28)) {
    badge->setName("ad_badge");
    badge->setAnchorPoint({0.f, 1.f});
    badge->setPosition({MARGIN, win_.height - MARGIN});
    fullScreen_->addChild(badge, 2);
  }

  closeButton_ = engine::Node::create();
  closeButton_->setName("ad_close");
  closeButton_->setContentSize({CLOSE_BUTTON_SIZE, CLOSE_BUTTON_SIZE});
  closeButton_->setAnchorPoint({0.5f, 0.5f});
  closeButton_->setPosition(
      {win_.width - MARGIN - CLOSE_BUTTON_SIZE / 2, win_.height - MARGIN - CLOSE_BUTTON_SIZE / 2});
  auto* cross = engine::DrawNode::create();
  const float c = CLOSE_BUTTON_SIZE / 2;
  // The disc has a radius of 36, but the whole square of 96 reacts to a touch.
  cross->drawSolidCircle({c, c}, c * 0.75f, 0.f, 32, CLOSE_DISC);
  cross->drawSegment({c - 16, c - 16}, {c + 16, c + 16}, 4.f, CLOSE_CROSS);
  cross->drawSegment({c - 16, c + 16}, {c + 16, c - 16}, 4.f, CLOSE_CROSS);
  closeButton_->addChild(cross);
  fullScreen_->addChild(closeButton_, 3);

  countdown_ = label("", 40);
  if (countdown_) {
    countdown_->setName("ad_countdown");
    countdown_->setAnchorPoint({0.5f, 0.5f});
    fullScreen_->addChild(countdown_, 3);
  }
  caption_ = label("", 32);
  if (caption_) {
    caption_->setName("ad_caption");
    caption_->setAnchorPoint({0.5f, 0.f});
    caption_->setPosition({win_.width / 2, MARGIN + PROGRESS_HEIGHT + 16});
    fullScreen_->addChild(caption_, 3);
  }
  // Only a video has a bar; for an interstitial progress_ stays null.
  if (video) {
    progress_ = engine::DrawNode::create();
    progress_->setName("ad_progress");
    fullScreen_->addChild(progress_, 2);
  }
}

// Runs once at opening and then on every update, and sets everything that depends on the elapsed
// time from scratch.
void AdsOverlay::layoutFullScreen() {
  if (!open_) return;
  const Open& open = *open_;
  const float left = getSecondsLeft();
  // Rounded up, so 4.2 seconds left read as 5 and 0 appears only when the wait is really over.
  const std::string seconds = std::to_string(static_cast<int>(std::ceil(left)));
  if (open.ad.kind == Kind::INTERSTITIAL) {
    // The countdown stands where the close button will be.
    const bool closable = isClosable();
    closeButton_->setVisible(closable);
    if (countdown_) {
      countdown_->setVisible(!closable);
      countdown_->setString(seconds);
      countdown_->setPosition(closeButton_->getPosition());
    }
    // The countdown in the corner says it all; the poster keeps its own call to action.
    if (caption_) caption_->setString("");
    return;
  }
  // The moving picture: a slow pan across the wide picture, with a gentle breathing zoom.
  const float t = open.ad.seconds > 0 ? std::min(1.f, open.elapsed / float(open.ad.seconds)) : 1.f;
  const engine::Size size = picture_->getContentSize();
  if (size.width > 0 && size.height > 0) {
    const float base = std::max(win_.width / size.width, win_.height / size.height);
    // The zoom swings between 1.00 and 1.08 times the covering scale. It must not fall below 1.00,
    // or the window's edges would show.
    const float zoom = base * (1.04f + 0.04f * std::sin(open.elapsed * 1.7f));
    picture_->setScale(zoom);
    // The pan goes from the picture's left edge to its right one over the video. With 400 units of
    // overhang, x is -200 at half time. The vertical overhang is split evenly between top and
    // bottom.
    const float travel = std::max(0.f, size.width * zoom - win_.width);
    const float rise = size.height * zoom - win_.height;
    picture_->setPosition({-travel * t, -rise / 2});
  }
  if (countdown_) {
    countdown_->setVisible(!open.completed);
    countdown_->setString(seconds);
    // A video can be skipped from the start, so its close button is always visible and the
    // countdown stands one button width to the left.
    countdown_->setPosition(
        {closeButton_->getPosition().x - CLOSE_BUTTON_SIZE, closeButton_->getPosition().y});
  }
  if (caption_)
    caption_->setString(open.completed ? "Reward earned! Close to collect"
                                       : "Reward in " + seconds + " s");
  if (progress_) {
    // Shapes add up in a draw node, so the last frame's bar is removed first.
    progress_->clear();
    const float width = win_.width - 2 * MARGIN;
    progress_->drawSolidRect({MARGIN, MARGIN}, {MARGIN + width, MARGIN + PROGRESS_HEIGHT},
                             PROGRESS_TRACK);
    // The fill follows the played share: 10 of 40 seconds fill a quarter of the track. An advert
    // with no length counts as fully played.
    progress_->drawSolidRect({MARGIN, MARGIN}, {MARGIN + width * t, MARGIN + PROGRESS_HEIGHT},
                             PROGRESS_FILL);
  }
}

// Never negative: 30 seconds with 12.5 played leave 17.5, and after the end it stays 0.
float AdsOverlay::getSecondsLeft() const {
  if (!open_) return 0.f;
  return std::max(0.f, float(open_->ad.seconds) - open_->elapsed);
}

bool AdsOverlay::isClosable() const {
  if (!open_) return false;
  // A video can always be skipped (it then gives nothing); an interstitial after its wait.
  return open_->ad.kind == Kind::REWARDED_VIDEO || getSecondsLeft() <= 0.f;
}

// The button's position is its centre, so the corner is half a size away. Comparing it with touch
// locations relies on the layer and the overlay staying at the window's origin.
engine::Rect AdsOverlay::closeButtonRect() const {
  if (!closeButton_) return {};
  const engine::Vec2 p = closeButton_->getPosition();
  return {p.x - CLOSE_BUTTON_SIZE / 2, p.y - CLOSE_BUTTON_SIZE / 2, CLOSE_BUTTON_SIZE,
          CLOSE_BUTTON_SIZE};
}

// Clearing open_ first makes a repeated call return false, so the host hears of each closing once.
// The child pointers are cleared because the children go with the layer. The game stays stopped
// here; it resumes when the host asks for it.
bool AdsOverlay::close() {
  if (!isClosable()) return false;
  open_.reset();
  releaseInput();
  if (fullScreen_) fullScreen_->removeFromParent();
  fullScreen_ = nullptr;
  picture_ = closeButton_ = nullptr;
  countdown_ = caption_ = nullptr;
  progress_ = nullptr;
  if (auto host = host_.lock()) host->onFullScreenClosed();
  return true;
}

void AdsOverlay::update(float dt) {
  if (!open_) return;
  open_->elapsed += dt;
  if (open_->ad.kind == Kind::REWARDED_VIDEO && !open_->completed &&
      open_->elapsed >= float(open_->ad.seconds)) {
    // Set before the report, so the reward goes out once however long the closing card stays up.
    // The layout after it shows that card in the same frame.
    open_->completed = true;
    if (auto host = host_.lock()) host->onVideoCompleted();
  }
  layoutFullScreen();
}

void AdsOverlay::takeInput() {
  engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  if (!view) return;
  // A finger the game was following ends there, so nothing of it stays held.
  view->cancelAllTouches();
  view->setEventDispatcher(input_.get());
}

// Acts only while the view still uses this overlay's dispatcher. So close, cleanup and the
// destructor can all call it, and a dispatcher set by someone else is left alone.
void AdsOverlay::releaseInput() {
  engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  if (!view || view->getEventDispatcher() != input_.get()) return;
  view->cancelAllTouches();
  view->setEventDispatcher(nullptr);
}

void AdsOverlay::cleanup() {
  // First of all, so presenter requests still waiting for the main thread find nothing to call.
  self_.reset();
  releaseInput();
  if (bannerTouches_) {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(
        bannerTouches_.get());
    bannerTouches_ = nullptr;
  }
  // These listeners capture this as well and must not outlive the overlay.
  if (input_) input_->removeAllEventListeners();
  engine::Node::cleanup();
}

// The banner's state is always written; the advert's keys appear only while one is open.
void AdsOverlay::addDumpInfo(engine::ValueMap& info) const {
  engine::Node::addDumpInfo(info);
  info["banner"] = engine::Value(isBannerShown());
  if (!open_) return;
  info["advert"] = engine::Value(std::string(kindName(open_->ad.kind)));
  info["seconds_left"] = engine::Value(getSecondsLeft());
  info["closable"] = engine::Value(isClosable());
  if (open_->ad.kind == Kind::REWARDED_VIDEO) info["completed"] = engine::Value(open_->completed);
}

}  // namespace host::desktop
