/*
 * Builds a button out of three stacked sprites, of which one is visible at a time, and a caption
 * label that is created only when needed. Loading an image records whether its texture exists, and
 * the press-state callbacks read the pressed and disabled flags to pick the sprite to show and the
 * scale to zoom to. Size changes come together in onSizeChanged, which stretches the sprites and
 * centres them and the caption. The sprites are created in init, so init has to succeed before
 * images, insets or press states are touched.
 */
#include "engine/ui/Button.h"

#include "engine/actions/IntervalActions.h"
#include "engine/base/Create.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine::ui {

// Both are defined here, where Label and Scale9Sprite are complete types; the header only
// forward-declares what its RefPtr members point to.
Button::Button() = default;
Button::~Button() = default;

Button* Button::create() { return createRef<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled) {
  return createRef<Button>(normal, pressed, disabled);
}

bool Button::init() {
  if (!Widget::init()) return false;
  normal_ = Scale9Sprite::create();
  pressed_ = Scale9Sprite::create();
  disabled_ = Scale9Sprite::create();
  if (!normal_ || !pressed_ || !disabled_) return false;
  for (Scale9Sprite* renderer : {normal_.get(), pressed_.get(), disabled_.get()}) {
    renderer->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    renderer->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    addChild(renderer, -2);
  }
  setTouchEnabled(true);
  showOnly(normal_);
  return true;
}

bool Button::init(const std::string& normal, const std::string& pressed,
                  const std::string& disabled) {
  // The sprites must exist first, because loadInto dereferences them.
  if (!init()) return false;
  loadTextures(normal, pressed, disabled);
  return true;
}

// ---- images ---------------------------------------------------------------------------------

bool Button::loadInto(Scale9Sprite* renderer, const std::string& file) {
  if (file.empty()) {
    renderer->setTexture(static_cast<Texture2D*>(nullptr));
    return false;
  }
  renderer->setTexture(file);
  renderer->setCapInsets(capInsets_);
  // The result follows the texture actually held, so a file that yields none counts as not loaded
  // and the normal image stands in.
  return renderer->getTexture() != nullptr;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
  loadTextureNormal(normal);
  loadTexturePressed(pressed);
  loadTextureDisabled(disabled);
}

// Only the normal image can change the button's own size, hence adaptSize here and plain
// onSizeChanged in the other two loaders.
void Button::loadTextureNormal(const std::string& file) {
  normalLoaded_ = loadInto(normal_, file);
  adaptSize();
}

void Button::loadTexturePressed(const std::string& file) {
  pressedLoaded_ = loadInto(pressed_, file);
  // The size goes back on the sprite before the look is chosen again, since the pressed look
  // depends on the flag just set.
  onSizeChanged();
  updatePressState();
}

void Button::loadTextureDisabled(const std::string& file) {
  disabledLoaded_ = loadInto(disabled_, file);
  onSizeChanged();
  updatePressState();
}

Size Button::getNormalTextureSize() const { return normal_->getOriginalSize(); }

// Calls Widget::setContentSize because Button's override would clear ignoreSize_. For example, a
// 100x40 button that follows its image becomes 120x50 when a 120x50 image is loaded; with a fixed
// size it stays 100x40 and only the sprites are laid out again.
void Button::adaptSize() {
  // A new image resets its sprite to the image's size; put the button's size back on them.
  if (ignoreSize_ && getContentSize() != getNormalTextureSize())
    Widget::setContentSize(getNormalTextureSize());
  else
    onSizeChanged();
}

void Button::setScale9Enabled(bool enabled) {
  if (enabled == scale9Enabled_) return;
  scale9Enabled_ = enabled;
  const auto type =
      enabled ? Scale9Sprite::RenderingType::SLICE : Scale9Sprite::RenderingType::SIMPLE;
  for (Scale9Sprite* renderer : {normal_.get(), pressed_.get(), disabled_.get()})
    renderer->setRenderingType(type);
  // Cleared before adaptSize so the current size is kept. Disabling later does not set it again;
  // ignoreContentAdaptWithSize(true) does.
  if (enabled) ignoreSize_ = false;
  adaptSize();
}

void Button::setCapInsets(const Rect& insets) {
  capInsets_ = insets;
  for (Scale9Sprite* renderer : {normal_.get(), pressed_.get(), disabled_.get()})
    renderer->setCapInsets(insets);
}

void Button::ignoreContentAdaptWithSize(bool ignore) {
  if (ignore == ignoreSize_) return;
  ignoreSize_ = ignore;
  adaptSize();
}

void Button::setContentSize(const Size& size) {
  ignoreSize_ = false;
  Widget::setContentSize(size);
}

void Button::onSizeChanged() {
  Widget::onSizeChanged();
  // A size change may arrive before init has made the sprites.
  if (!normal_) return;
  const Size& size = getContentSize();
  const Vec2 centre{size.width * 0.5f, size.height * 0.5f};
  for (Scale9Sprite* renderer : {normal_.get(), pressed_.get(), disabled_.get()}) {
    renderer->setContentSize(size);
    renderer->setPosition(centre);
  }
  if (title_) title_->setPosition(centre);
}

// ---- look -----------------------------------------------------------------------------------

void Button::showOnly(Scale9Sprite* renderer) {
  for (Scale9Sprite* r : {normal_.get(), pressed_.get(), disabled_.get()})
    r->setVisible(r == renderer);
}

void Button::zoomTo(Node* node, float scale) {
  if (!node) return;
  // Stopping comes before the comparison: if a release follows a press before the zoom has taken a
  // step, the scale is still 1 and the early return would otherwise leave the zoom to 1.1 running.
  node->stopAllActionsByTag(ZOOM_ACTION_TAG);
  if (node->getScaleX() == scale && node->getScaleY() == scale) return;
  if (!isRunning()) {
    // Nothing would step the action: take the end state now.
    node->setScale(scale);
    return;
  }
  Action* zoom = ScaleTo::create(ZOOM_ACTION_DURATION, scale);
  zoom->setTag(ZOOM_ACTION_TAG);
  node->runAction(zoom);
}

void Button::onPressStateChangedToNormal() {
  showOnly(normal_);
  // The pressed sprite is reset too, although hidden, so it does not start the next press already
  // enlarged.
  for (Node* node : {static_cast<Node*>(normal_.get()), static_cast<Node*>(pressed_.get()),
                     static_cast<Node*>(title_.get())})
    zoomTo(node, 1.f);
}

void Button::onPressStateChangedToPressed() {
  Scale9Sprite* shown = pressedLoaded_ ? pressed_.get() : normal_.get();
  showOnly(shown);
  // With the default zoom scale of 0.1 the target is 1.1, and -0.1 gives 0.9. A loaded pressed
  // image with the action off gives exactly 1.
  const bool zoom = pressedActionEnabled_ || !pressedLoaded_;
  zoomTo(shown, zoom ? 1.f + zoomScale_ : 1.f);
  zoomTo(title_, zoom ? 1.f + zoomScale_ : 1.f);
}

void Button::onPressStateChangedToDisabled() {
  showOnly(disabledLoaded_ ? disabled_.get() : normal_.get());
  for (Node* node : {static_cast<Node*>(normal_.get()), static_cast<Node*>(disabled_.get()),
                     static_cast<Node*>(title_.get())})
    zoomTo(node, 1.f);
}

// ---- caption --------------------------------------------------------------------------------

void Button::ensureTitle() {
  // Font name and size set before the caption existed are held in members and take effect here.
  if (title_) return;
  title_ = Label::createWithSystemFont("", titleFontName_, titleFontSize_);
  if (!title_) return;
  title_->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
  title_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  // onSizeChanged places only an existing caption, so a new one needs its position now.
  const Size& size = getContentSize();
  title_->setPosition(size.width * 0.5f, size.height * 0.5f);
  addChild(title_, 1);
}

void Button::setTitleText(const std::string& text) {
  // Empty text does not create a label, but it does blank an existing one, which then stays in
  // place.
  if (text.empty() && !title_) return;
  ensureTitle();
  if (title_) title_->setString(text);
}

std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }

// Creates the label even without text, because the colour is stored nowhere else; alpha is always
// set to 255.
void Button::setTitleColor(const Color3B& color) {
  ensureTitle();
  if (title_) title_->setTextColor(Color4B{color, 255});
}

Color3B Button::getTitleColor() const {
  return title_ ? Color3B{title_->getTextColor()} : Color3B::WHITE;
}

// The member is kept up to date even without a label, so ensureTitle can use it later.
void Button::setTitleFontSize(float size) {
  titleFontSize_ = size;
  if (title_) title_->setSystemFontSize(size);
}

void Button::setTitleFontName(const std::string& name) {
  titleFontName_ = name;
  if (title_) title_->setSystemFontName(name);
}

}  // namespace engine::ui
