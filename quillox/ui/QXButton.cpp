/*
 * Implements a button whose picture and title sit in one inner layer, so that pressing can zoom
 * them without changing the button's own scale. init builds the contents, hooks up the widget's
 * touch and click callbacks, then sets the size, which lays everything out through onSizeChanged.
 * Touch events change the pressed look and go to the touch listener, while clicks take a separate
 * path with an optional guard time, a sound and the click listener.
 */
#include "quillox/ui/QXButton.h"

#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Label.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "quillox/audio/QXAudioEngine.h"

QXButton* QXButton::create(const _Config& config) { return engine::createRef<QXButton>(config); }

QXButton* QXButton::create(const std::string& file, const engine::Size& size) {
  return create(_Config(file, size, "", "", 0.f));
}

QXButton* QXButton::create(const std::string& title, const std::string& font, float fontSize) {
  return create(_Config("", engine::Size::ZERO, title, font, fontSize));
}

bool QXButton::init(const _Config& config) {
  if (!engine::ui::Widget::init()) return false;
  config_ = config;
  setAnchorPoint({0.5f, 0.5f});
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  initContents();
  initListener();
  engine::Size size = config_.size;
  // A zero size means the picture's own size. A 120 by 50 picture gives a button of that size,
  // with the layer and the title both centred at (60, 25).
  if (size == engine::Size::ZERO && image_) size = image_->getContentSize();
  // The layout is run directly when the size is already right, so it does not depend on
  // setContentSize reporting an unchanged size.
  if (getContentSize() == size)
    onSizeChanged();
  else
    setContentSize(size);
  return true;
}

void QXButton::initContents() {
  contentsLayer_ = engine::ui::Layout::create();
  // The centred anchor makes the pressed zoom grow evenly around the button's middle.
  contentsLayer_->setAnchorPoint({0.5f, 0.5f});
  contentsLayer_->setPosition(0.f, 0.f);
  contentsLayer_->setCascadeColorEnabled(true);
  contentsLayer_->setCascadeOpacityEnabled(true);
  addChild(contentsLayer_);

  if (!config_.file.empty()) {
    image_ = engine::ui::ImageView::create(config_.file);
    // Sliceable, but drawn stretched until setScale9Enabled(true) asks for slices.
    image_->setScale9Enabled(true);
    image_->setAnchorPoint({0.f, 0.f});
    image_->setPosition(0.f, 0.f);
    contentsLayer_->addChild(image_);
    setRenderingType(engine::Scale9Sprite::RenderingType::SIMPLE);
  }
  if (!config_.title.empty()) {
    // An empty font name selects the system font. setTitle tests the same field, because the two
    // kinds of label change their font size through different calls.
    title_ = config_.font.empty()
                 ? engine::Label::createWithSystemFont(config_.title, "", config_.fontSize)
                 : engine::Label::createWithTTF(config_.title, config_.font, config_.fontSize);
    title_->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    title_->setAnchorPoint({0.5f, 0.5f});
    title_->setColor(engine::Color3B::WHITE);
    contentsLayer_->addChild(title_);
  }
}

void QXButton::initListener() {
  setTouchEnabled(true);
  setTouchEventCallback([this](engine::Ref*, engine::ui::TouchEventType type) {
    switch (type) {
      case engine::ui::TouchEventType::BEGAN:
        onTouchBegan();
        break;
      case engine::ui::TouchEventType::MOVED:
        onTouchMoved();
        break;
      case engine::ui::TouchEventType::ENDED:
        onTouchEnded();
        break;
      case engine::ui::TouchEventType::CANCELED:
        onTouchCanceled();
        break;
    }
  });
  setClickCallback([this](engine::Ref*) { onClick(); });
}

void QXButton::onSizeChanged() {
  engine::ui::Widget::onSizeChanged();
  // The size can change before initContents has made the layer.
  if (!contentsLayer_) return;
  const engine::Size& size = getContentSize();
  contentsLayer_->setPosition(size.width * 0.5f, size.height * 0.5f);
  contentsLayer_->setContentSize(size);
  if (image_) image_->setContentSize(size);
  // Must follow the layer's resize, because the title is centred from the layer's size.
  updateTitlePosition();
}

void QXButton::updateTitlePosition() {
  if (!title_) return;
  const engine::Size& size = contentsLayer_->getContentSize();
  title_->setPosition(size.width * 0.5f, size.height * 0.5f);
}

void QXButton::reportTouch(QXTouchEventType type) {
  if (onTouchListener_) onTouchListener_(this, type);
}

void QXButton::setPressedLook(bool pressed) {
  pressed_ = pressed;
  // zoomScale_ is added to 1, so 0.1 draws the contents at 1.1 times their size while pressed.
  if (contentsLayer_) contentsLayer_->setScale(pressed ? 1.f + zoomScale_ : 1.f);
}

void QXButton::onTouchBegan() {
  // The listener may drop the last other reference to the button; this one keeps it alive until
  // the handler returns. The other touch handlers do the same.
  engine::RefPtr<QXButton> keep(this);
  setPressedLook(true);
  reportTouch(QXTouchEventType::BEGAN);
}

void QXButton::onTouchMoved() {
  engine::RefPtr<QXButton> keep(this);
  reportTouch(QXTouchEventType::MOVED);
}

void QXButton::onTouchEnded() {
  engine::RefPtr<QXButton> keep(this);
  // Reset before the report, so the listener already finds the button in its normal look.
  setPressedLook(false);
  reportTouch(QXTouchEventType::ENDED);
}

void QXButton::onTouchCanceled() {
  engine::RefPtr<QXButton> keep(this);
  setPressedLook(false);
  reportTouch(QXTouchEventType::CANCELED);
}

void QXButton::onClick() {
  // With a guard of 0.5 seconds, a click at 0 passes, one at 0.3 is dropped without sound or
  // report, and clicks pass again once the timer has run. Dropped clicks do not extend the guard.
  if (guarding_) return;
  if (clickGuard_ > 0.f) {
    // Set before the listener runs, so a click raised from inside it is dropped as well.
    guarding_ = true;
    scheduleOnce([this](float) { guarding_ = false; }, clickGuard_, CLICK_GUARD_SCHEDULER_KEY);
  }
  if (!clickSound_.empty()) QXAudioEngine::playEffect(clickSound_);
  if (!onClickListener_) return;
  engine::RefPtr<QXButton> keep(this);
  // A copy: the listener may replace itself.
  OnClickListener listener = onClickListener_;
  listener(this);
}

void QXButton::setScale9Enabled(bool enabled) {
  if (enabled == scale9Enabled_) return;
  scale9Enabled_ = enabled;
  setRenderingType(enabled ? engine::Scale9Sprite::RenderingType::SLICE
                           : engine::Scale9Sprite::RenderingType::SIMPLE);
}

void QXButton::setRenderingType(engine::Scale9Sprite::RenderingType type) {
  // Without a picture there is nothing to switch, though setScale9Enabled still records the
  // choice.
  if (!image_) return;
  if (engine::Scale9Sprite* renderer = image_->getVirtualRenderer())
    renderer->setRenderingType(type);
}

engine::Label* QXButton::setTitle(const std::string& text, int fontSize) {
  // A button created without a title does not gain one here; the caller gets null.
  if (!title_) return nullptr;
  // A font size of 0 keeps the current one.
  if (fontSize != 0) {
    if (!config_.font.empty()) {
      engine::TTFConfig ttf = title_->getTTFConfig();
      ttf.fontSize = static_cast<float>(fontSize);
      title_->setTTFConfig(ttf);
    } else {
      title_->setSystemFontSize(static_cast<float>(fontSize));
    }
  }
  // The label is anchored at its centre, so a longer or shorter text stays centred without a new
  // layout.
  title_->setString(text);
  return title_;
}

std::string QXButton::getDumpText() const { return title_ ? title_->getString() : std::string(); }

void QXButton::addDumpInfo(engine::ValueMap& info) const {
  engine::ui::Widget::addDumpInfo(info);
  info["pressed"] = engine::Value(pressed_);
}

void QXButton::onExit() {
  // A guard that cannot run out while the button is away must not outlast it.
  unschedule(CLICK_GUARD_SCHEDULER_KEY);
  // Cleared together with its timer; otherwise nothing would reset it and the button would ignore
  // clicks after coming back.
  guarding_ = false;
  engine::ui::Widget::onExit();
}
