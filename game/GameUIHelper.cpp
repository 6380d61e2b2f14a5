/*
 * Builds the shared look from engine nodes: buttons with one common press zoom, and a frame of two
 * solid squares. createFontButton goes through createButton, so caption buttons get the same zoom,
 * and both return null when the button cannot be made. The frame draws no picture.
 */
#include "game/GameUIHelper.h"

#include "app/GameConstants.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"

QXButton* GameUIHelper::createButton(const QXButton::_Config& config) {
  QXButton* button = QXButton::create(config);
  if (button) button->setZoomScale(BUTTON_ZOOM_SCALE);
  return button;
}

QXButton* GameUIHelper::createFontButton(const std::string& title, const engine::Size& size) {
  QXButton* button =
      createButton(QXButton::_Config("", size, title, FONT_COMMODORE, FONT_BUTTON_SIZE));
  if (!button) return nullptr;
  if (engine::Label* label = button->getTitle()) {
    label->setTextColor(engine::Color4B{255, 255, 255, 255});
    label->enableOutline(engine::Color4B{0, 0, 0, 255}, FONT_BUTTON_OUTLINE);
  }
  return button;
}

namespace {

// Grows the square by width on both sides: a picture 180 wide with width 4 gives 180 + 2 × 4 =
// 188.
engine::LayerColor* frameSquare(const engine::Color4B& color, const engine::Size& size, int width) {
  const float grow = 2.f * static_cast<float>(width);
  engine::LayerColor* layer =
      engine::LayerColor::create(color, size.width + grow, size.height + grow);
  layer->setIgnoreAnchorPointForPosition(false);
  layer->setAnchorPoint({0.5f, 0.5f});
  layer->setPosition(size.width / 2.f, size.height / 2.f);
  return layer;
}

}  // namespace

engine::Node* GameUIHelper::createThumbnailBorder(const engine::Size& size, int whiteWidth,
                                                  int blackWidth) {
  engine::Node* node = engine::Node::create();
  node->setCascadeOpacityEnabled(true);
  node->setAnchorPoint({0.5f, 0.5f});
  node->setPosition(size.width / 2.f, size.height / 2.f);
  node->setContentSize(size);
  // Black sits at order 0, so white goes to 1 when it is the smaller (12 and 16) and to -1 when
  // larger. At equal widths white covers black.
  if (whiteWidth > 0)
    node->addChild(frameSquare({255, 255, 255, 255}, size, whiteWidth),
                   blackWidth < whiteWidth ? -1 : 1);
  if (blackWidth > 0) node->addChild(frameSquare({0, 0, 0, 255}, size, blackWidth), 0);
  return node;
}
