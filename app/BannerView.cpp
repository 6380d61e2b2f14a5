/*
 * Builds the strip and its button once in init, then keeps the platform's banner in step with the
 * node's own visibility. Entering the scene and calling setVisible both end in updateNativeUI,
 * which shows or hides the banner through AdsHelper. The button gives way to an advert by two
 * routes: a listener for one that loads later, and a check in updateNativeUI for one already
 * loaded. cleanup detaches the listener.
 */
#include "app/BannerView.h"

#include "app/BaseScene.h"
#include "app/GameConstants.h"
#include "data/GameConfiguration.h"
#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "quillox/plugins/QXAnalytics.h"
#include "quillox/plugins/ads/AdsHelper.h"
#include "quillox/ui/QXButton.h"
#include "quillox/ui/QXNodeUtils.h"

BannerView* BannerView::create() { return engine::createRef<BannerView>(); }

bool BannerView::init() {
  if (!engine::Node::init()) return false;
  setName("banner_view");
  QXNodeUtils::createZeroSizeNode(this);
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  engine::Sprite* strip = engine::Sprite::create(DIR_IMAGES_COMMON + "common_banner_bg.png");
  // Without the picture an empty sprite stands in, so the button and the listener below are still
  // set up.
  if (!strip) strip = engine::Sprite::create();
  strip->setAnchorPoint({0.5f, 0.f});
  strip->setPosition({win.width / 2.f, 0.f});
  if (auto* black = QXNodeUtils::createBackgroundNode(strip, engine::Color4B{0, 0, 0, 255}))
    strip->addChild(black, -1);
  addChild(strip);

  moreGamesButton_ = QXButton::create(DIR_IMAGES_MAIN + "main_more_games.png");
  if (moreGamesButton_) {
    moreGamesButton_->setZoomScale(0.f);
    moreGamesButton_->setAnchorPoint({0.5f, 0.5f});
    // The button becomes the strip's child, so it is centred in the strip's coordinates: a strip
    // of 720 by 100 puts it at (360, 50).
    const engine::Size size = strip->getContentSize();
    moreGamesButton_->setPosition({size.width / 2.f, size.height / 2.f});
    moreGamesButton_->setOnClickListener([](engine::Node*) {
      QXAnalytics::logEvent(ANALYTICS_EVENT_MORE_GAMES, {});
      engine::PlatformServices::get().openURL(GameConfiguration::getInstance()->getMoreGamesUrl());
    });
    strip->addChild(moreGamesButton_);
  }

  if (AdsEventDispatcher* ads = AdsHelper::getInstance()->getEventDispatcher()) {
    AdListener* listener = AdListener::create(AdType::BANNER);
    // The target is what removeListeners(this) looks for in cleanup. The callback holds a plain
    // pointer to the button, so it must be gone before the button is.
    listener->setTarget(this);
    listener->setForever(true);
    QXButton* button = moreGamesButton_;
    listener->onAdLoaded = [button] {
      if (button) button->setVisible(false);
    };
    ads->addListener(listener);
  }
  return true;
}

void BannerView::onEnter() {
  engine::Node::onEnter();
  updateNativeUI();
}

void BannerView::setVisible(bool visible) {
  engine::Node::setVisible(visible);
  updateNativeUI();
}

void BannerView::updateNativeUI() {
  if (!isVisible()) {
    AdsHelper::hideBanner();
    return;
  }
  AdsHelper::showBanner(nullptr);
  // An advert that loaded before this view was listening sends it no loaded callback, so the state
  // is asked for here too.
  if (AdsHelper::isBannerLoaded() && moreGamesButton_) moreGamesButton_->setVisible(false);
}

void BannerView::cleanup() {
  removeListeners(this);
  engine::Node::cleanup();
}

void BannerView::addDumpInfo(engine::ValueMap& info) const {
  engine::Node::addDumpInfo(info);
  info["advert_loaded"] = engine::Value(AdsHelper::isBannerLoaded());
}
