/*
 * Shows a texture through one inner Scale9Sprite and keeps the sprite's size and the widget's size
 * in step. ignoreSize_ decides which of the two leads: while it is set the widget takes the
 * sprite's original size, otherwise the sprite is drawn at the widget's size. Loading a texture,
 * choosing a region and switching modes end in adaptSize, which applies that choice. These methods
 * use the sprite without a check, so init must have succeeded first.
 */
#include "engine/ui/ImageView.h"

#include "engine/base/Create.h"
#include "engine/render/Scale9Sprite.h"

namespace engine::ui {

ImageView::ImageView() = default;
ImageView::~ImageView() = default;

ImageView* ImageView::create() { return createRef<ImageView>(); }

ImageView* ImageView::create(const std::string& file) { return createRef<ImageView>(file); }

bool ImageView::init() {
  if (!Widget::init()) return false;
  renderer_ = Scale9Sprite::create();
  if (!renderer_) return false;
  renderer_->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
  renderer_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  addChild(renderer_, -1);
  return true;
}

bool ImageView::init(const std::string& file) {
  if (!init()) return false;
  if (!file.empty()) loadTexture(file);
  return true;
}

void ImageView::loadTexture(const std::string& file) {
  file_ = file;
  renderer_->setTexture(file);
  renderer_->setCapInsets(capInsets_);
  adaptSize();
}

void ImageView::setTextureRect(const Rect& rect) {
  if (!renderer_->getTexture()) return;
  renderer_->setTextureRect(rect);
  adaptSize();
}

Size ImageView::getVirtualRendererSize() const { return renderer_->getOriginalSize(); }

// Calls the base setContentSize by name: the override in this class clears ignoreSize_, and the
// widget would stop following its image.
void ImageView::adaptSize() {
  // A new region resets the sprite to the region's size; put the widget's size back on it.
  if (ignoreSize_)
    Widget::setContentSize(getVirtualRendererSize());
  else
    onSizeChanged();
}

void ImageView::setScale9Enabled(bool enabled) {
  if (enabled == scale9Enabled_) return;
  scale9Enabled_ = enabled;
  renderer_->setRenderingType(enabled ? Scale9Sprite::RenderingType::SLICE
                                      : Scale9Sprite::RenderingType::SIMPLE);
  // Cleared before adaptSize so that the sprite is fitted to the widget's present size. Disabling
  // slicing later does not set it again.
  if (enabled) ignoreSize_ = false;
  adaptSize();
}

void ImageView::setCapInsets(const Rect& insets) {
  capInsets_ = insets;
  renderer_->setCapInsets(insets);
}

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
  if (ignore == ignoreSize_) return;
  ignoreSize_ = ignore;
  adaptSize();
}

void ImageView::setContentSize(const Size& size) {
  ignoreSize_ = false;
  Widget::setContentSize(size);
}

void ImageView::onSizeChanged() {
  Widget::onSizeChanged();
  // The sprite is created after Widget::init, so a size change before that has nothing to fit.
  if (!renderer_) return;
  const Size& size = getContentSize();
  renderer_->setContentSize(size);
  // The sprite's anchor is its middle, so it sits at the widget's centre: (50, 20) for a 100 x 40
  // widget.
  renderer_->setPosition(size.width * 0.5f, size.height * 0.5f);
}

}  // namespace engine::ui
