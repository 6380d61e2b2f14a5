/*
 * Shows a dimmed panel with a title, a text and a button, and starts its enter action as soon as
 * it enters the scene. A click on the button is passed to the go listener and does nothing else
 * here, so closing the popup is up to that listener.
 */
#include "popup/ReviewPopup.h"

#include "app/GameConstants.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "popup/PopupResources.h"
#include "quillox/ui/QXButton.h"

ReviewPopup* ReviewPopup::create() { return engine::createRef<ReviewPopup>(); }

void ReviewPopup::onEnter() {
  BasePopup::onEnter();
  runEnterAction(nullptr);
}

void ReviewPopup::initBackgroundView() {
  BasePopup::initBackgroundView();
  setBackgroundColor(POPUP_DIM_COLOR);
}

void ReviewPopup::initContentView() {
  // The base comes first because addContentChild drops a child while there is no content view.
  BasePopup::initContentView();
  const engine::Size win = engine::Director::getInstance()->getWinSize();

  panel_ = PopupResources::createSprite(DIR_IMAGES_GAME + "QTV_popup_bg_rate_us.png");
  panel_->setPosition(engine::Vec2{win.width / 2.f, win.height / 2.f + 32.f});
  addContentChild(panel_, 0, -1);
  const engine::Size size = panel_->getContentSize();
  // The panel's children are placed by offsets from this point. With a panel of 600 by 500 it is
  // (300, 250), which puts the title at (300, 416), the text at (300, 280) and the button at (300,
  // 106).
  const engine::Vec2 middle{size.width / 2.f, size.height / 2.f};

  engine::Sprite* title =
      PopupResources::createSprite(DIR_IMAGES_GAME + "QTV_popup_title_rate_us.png");
  title->setPosition(middle + engine::Vec2{0.f, 166.f});
  panel_->addChild(title);

  text_ = PopupResources::createLabel(TEXT, FONT_COMMODORE, TEXT_FONT_SIZE);
  text_->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
  text_->setTextColor(engine::Color4B{255, 255, 255, 255});
  text_->enableShadow(engine::Color4B{0, 0, 0, 153}, engine::Size{0.f, -4.f}, 0);
  text_->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
  text_->setPosition(middle + engine::Vec2{0.f, 30.f});
  panel_->addChild(text_);

  const std::string goImage = DIR_IMAGES_GAME + "btn_go.png";
  PopupResources::checkFile(goImage, "image");
  goButton_ = QXButton::create(goImage);
  // Creation can fail; the popup then has no button, and getGoButton returns null.
  if (goButton_) {
    goButton_->setPosition(middle + engine::Vec2{0.f, -144.f});
    goButton_->setOnClickListener([this](engine::Node*) {
      if (!onGoListener_) return;
      // The listener may remove the popup or set another listener, so both the popup and a copy of
      // the function are held during the call.
      engine::RefPtr<ReviewPopup> keep(this);
      GoListener listener = onGoListener_;
      listener();
    });
    panel_->addChild(goButton_);
  }
}

void ReviewPopup::runEnterAction(const Callback& onFinished) { runStandardEnterAction(onFinished); }

void ReviewPopup::runExitAction(const Callback& onFinished) { runStandardExitAction(onFinished); }
