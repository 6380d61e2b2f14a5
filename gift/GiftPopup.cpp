/*
 * Builds the window for one gift reward and turns its button press into a call of the get
 * listener. The item is stored before the base init, because the view hooks below read it while
 * they build the card. A press locks the button, and onVideoUnavailable unlocks it again with a
 * notice, so the two form a retry loop driven by the listener's owner. A tap outside the card and
 * the back key both end in dismissWithAction and never reach the listener.
 */
#include "gift/GiftPopup.h"

#include "app/GameConstants.h"
#include "app/SceneManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "popup/PopupResources.h"
#include "popup/TapOutsideRule.h"
#include "quillox/ui/QXButton.h"
#include "quillox/utils/QXStringUtils.h"

GiftPopup* GiftPopup::create(const GiftRewardItem& item) {
  return engine::createRef<GiftPopup>(item);
}

bool GiftPopup::init(const GiftRewardItem& item) {
  // The item first: init builds the views, which show it.
  giftRewardItem_ = item;
  return BasePopup::init();
}

void GiftPopup::initBackgroundView() {
  BasePopup::initBackgroundView();
  setBackgroundColor(POPUP_DIM_COLOR);
}

void GiftPopup::initContentView() {
  BasePopup::initContentView();
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  cardBackground_ = PopupResources::createSprite(DIR_IMAGES_GAME + "QTV_popup_bg_boost.png");
  cardBackground_->setAnchorPoint({0.5f, 0.5f});
  cardBackground_->setPosition({win.width / 2.f, win.height / 2.f + 52.f});
  addContentChild(cardBackground_, 0, -1);
  // The title, amount, button and notice are children of the card, so their positions count from
  // its lower left corner and move with it.
  const engine::Size card = cardBackground_->getContentSize();

  engine::Sprite* title =
      PopupResources::createSprite(DIR_IMAGES_GAME + "QTV_popup_title_boost.png");
  title->setAnchorPoint({0.5f, 0.5f});
  title->setPosition({card.width / 2.f, card.height - 65.f});
  cardBackground_->addChild(title);

  amount_ = PopupResources::createLabel(QXStringUtils::toString(giftRewardItem_.amount),
                                        FONT_SABO_FILLED, AMOUNT_FONT_SIZE);
  amount_->setTextColor(engine::Color4B{255, 237, 0, 255});
  amount_->enableShadow(engine::Color4B{105, 59, 0, 255}, engine::Size{0.f, -6.f}, 0);
  amount_->setAnchorPoint({0.5f, 0.5f});
  amount_->setPosition({card.width / 2.f, card.height / 2.f + 18.f});
  cardBackground_->addChild(amount_);

  const std::string buttonImage = DIR_IMAGES_GAME + "btn_boost.png";
  PopupResources::checkFile(buttonImage, "image");
  getButton_ = QXButton::create(buttonImage);
  if (getButton_) {
    // The pulse below keeps writing the button's scale, so the button gets no zoom of its own.
    getButton_->setZoomScale(0.f);
    getButton_->setAnchorPoint({0.5f, 0.5f});
    getButton_->setPosition({card.width / 2.f, 95.f});
    getButton_->setOnClickListener([this](engine::Node*) {
      // One press only: the video is on its way.
      getButton_->setTouchEnabled(false);
      // A notice left by an earlier failed try goes away as the new try starts.
      if (notice_) notice_->setVisible(false);
      if (!onGetListener_) return;
      // The listener may close the popup and drop the last outside reference, or set another
      // listener. The reference and the copied function keep both alive until the call returns.
      engine::RefPtr<GiftPopup> keep(this);
      OnGetListener listener = onGetListener_;
      listener(this);
    });
    // One beat takes a second: half a second up to 1.05 and half a second back to 1.
    getButton_->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(PULSE_SECONDS, PULSE_SCALE),
                                  engine::ScaleTo::create(PULSE_SECONDS, 1.f)})));
    cardBackground_->addChild(getButton_);
  }
}

void GiftPopup::runEnterAction(const Callback& onFinished) { runStandardEnterAction(onFinished); }

void GiftPopup::runExitAction(const Callback& onFinished) { runStandardExitAction(onFinished); }

void GiftPopup::onEnterActionFinished() {
  BasePopup::onEnterActionFinished();
  // Installed only after the entrance, so this rule cannot dismiss the popup while it is still
  // moving in.
  TapOutsideRule::install(this, cardBackground_, [this] { dismissWithAction(nullptr); });
}

// The scene manager is asked first, then the base class; either can keep the key from closing the
// popup. True means that this call started the dismissal.
bool GiftPopup::onBackKeyReleased() {
  if (SceneManager::onBackKeyReleased()) return false;
  if (!BasePopup::onBackKeyReleased()) return false;
  dismissWithAction(nullptr);
  return true;
}

// The other half of the button's press: without this call the button stays locked. The notice is
// made on the first failure and only shown again on later ones.
void GiftPopup::onVideoUnavailable() {
  if (getButton_) getButton_->setTouchEnabled(true);
  if (!notice_ && cardBackground_) {
    const engine::Size card = cardBackground_->getContentSize();
    notice_ = PopupResources::createLabel(NO_VIDEO_TEXT, FONT_COMMODORE, 30.f);
    notice_->setTextColor(engine::Color4B{255, 255, 255, 255});
    notice_->enableShadow(engine::Color4B{0, 0, 0, 160}, engine::Size{0.f, -3.f}, 0);
    notice_->setAnchorPoint({0.5f, 0.5f});
    notice_->setPosition({card.width / 2.f, 175.f});
    cardBackground_->addChild(notice_, 2);
  }
  if (notice_) notice_->setVisible(true);
}

void GiftPopup::addDumpInfo(engine::ValueMap& info) const {
  BasePopup::addDumpInfo(info);
  info["gift"] = engine::Value(getGiftItemName(giftRewardItem_.type));
  info["amount"] = engine::Value(giftRewardItem_.amount);
  // True only while the notice is visible, so a new press turns it back to false.
  info["video_unavailable"] = engine::Value(notice_ && notice_->isVisible());
}
