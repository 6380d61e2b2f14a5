/*
 * Draws a modal notice from plain colour layers and labels, and turns a touch on one of its two
 * buttons into a single callback. init stacks a full-window dim layer, then a card sized from the
 * measured text. The owner sets the listeners after create and before the player can touch. Both
 * buttons go through choose, which shares one flag between them, so the first choice settles the
 * notice.
 */
#include "app/ConsentNoticeView.h"

#include <algorithm>

#include "app/GameConstants.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"

namespace {

constexpr float CARD_MARGIN = 48.f;
constexpr float CARD_PADDING = 36.f;
constexpr float BUTTON_HEIGHT = 96.f;
constexpr float BUTTON_GAP = 24.f;
constexpr float TITLE_SIZE = 44.f;
constexpr float MESSAGE_SIZE = 26.f;
constexpr float BUTTON_TEXT_SIZE = 30.f;
constexpr engine::Color4B OK_COLOR{46, 160, 67, 255};
constexpr engine::Color4B POLICY_COLOR{70, 110, 190, 255};
constexpr engine::Color3B TEXT_COLOR{40, 40, 40};

// The touch is converted into the node's own space, so the test is against a rectangle at the
// origin and the card's position needs no handling.
bool isInside(const engine::Node* node, const engine::Touch* touch) {
  const engine::Vec2 local = node->convertTouchToNodeSpace(touch);
  return engine::Rect(engine::Vec2::ZERO, node->getContentSize()).containsPoint(local);
}

}  // namespace

ConsentNoticeView* ConsentNoticeView::create(const std::string& title, const std::string& message) {
  return engine::createRef<ConsentNoticeView>(title, message);
}

bool ConsentNoticeView::init(const std::string& title, const std::string& message) {
  if (!engine::Node::init()) return false;
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  setAnchorPoint(engine::Vec2::ZERO);
  setContentSize(win);

  // The dimmed screen takes every touch the card's choices do not.
  auto* dim = engine::LayerColor::create(POPUP_DIM_COLOR, win.width, win.height);
  if (!dim) return false;
  addChild(dim);
  auto* blocker = engine::EventListenerTouchOneByOne::create();
  blocker->setSwallowTouches(true);
  blocker->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(blocker, dim);

  // A window 720 wide gives a card of 624 and text lines of 552. Below 296 the card stays at 200,
  // which keeps the text width positive at 128.
  const float cardWidth = std::max(win.width - 2.f * CARD_MARGIN, 200.f);
  const float textWidth = cardWidth - 2.f * CARD_PADDING;
  // The height of 0 lets the text wrap at the given width and grow downwards; the card's height is
  // worked out from the result.
  auto* titleLabel =
      engine::Label::createWithTTF(title, FONT_COMMODORE, TITLE_SIZE, engine::Size{textWidth, 0.f},
                                   engine::TextHAlignment::CENTER);
  auto* messageLabel =
      engine::Label::createWithTTF(message, FONT_COMMODORE, MESSAGE_SIZE,
                                   engine::Size{textWidth, 0.f}, engine::TextHAlignment::CENTER);
  okButton_ = makeButton("OK", OK_COLOR, textWidth, &ConsentNoticeView::onOk_);
  policyButton_ =
      makeButton("Privacy Policy", POLICY_COLOR, textWidth, &ConsentNoticeView::onPrivacyPolicy_);
  // A label or button that could not be made fails the whole notice, rather than showing a card
  // with a choice missing.
  if (!titleLabel || !messageLabel || !okButton_ || !policyButton_) return false;

  // Laid out from the bottom of the card up: the choices, the message, the title.
  const float titleHeight = titleLabel->getContentSize().height;
  const float messageHeight = messageLabel->getContentSize().height;
  // The fixed parts come to 360, so a message 100 high and a title 50 high make a card of 510. The
  // sum must match the steps of y below, or the title no longer ends one padding under the top
  // edge.
  const float cardHeight = CARD_PADDING + BUTTON_HEIGHT * 2.f + BUTTON_GAP + CARD_PADDING +
                           messageHeight + CARD_PADDING + titleHeight + CARD_PADDING;
  auto* card = engine::LayerColor::create(engine::Color4B::WHITE, cardWidth, cardHeight);
  if (!card) return false;
  // A card taller than the window is held at the bottom edge: the title runs off the top while the
  // buttons stay in reach.
  card->setPosition((win.width - cardWidth) / 2.f, std::max((win.height - cardHeight) / 2.f, 0.f));
  addChild(card);

  float y = CARD_PADDING;
  // The policy button sits lowest at 36 and the OK button above it at 156, which leaves y at 276.
  for (engine::Node* button : {policyButton_, okButton_}) {
    button->setPosition(CARD_PADDING, y);
    card->addChild(button);
    y += BUTTON_HEIGHT + BUTTON_GAP;
  }
  // The loop added a gap after the last button too; this swaps it for a padding, taking y from 276
  // to 288, where the message starts.
  y += CARD_PADDING - BUTTON_GAP;
  for (engine::Label* label : {messageLabel, titleLabel}) {
    label->setTextColor(engine::Color4B{TEXT_COLOR, 255});
    label->setAnchorPoint(engine::Vec2::ZERO);
    label->setPosition(CARD_PADDING, y);
    card->addChild(label);
    y += label->getContentSize().height + CARD_PADDING;
  }
  return true;
}

// Takes a pointer to the listener member, not the listener itself: init runs before the owner has
// set any, so the member has to be read when the button is chosen. Returns null when the layer or
// the label cannot be made.
engine::Node* ConsentNoticeView::makeButton(const std::string& text, const engine::Color4B& color,
                                            float width,
                                            ChoiceListener ConsentNoticeView::*listener) {
  auto* button = engine::LayerColor::create(color, width, BUTTON_HEIGHT);
  auto* label = engine::Label::createWithTTF(text, FONT_COMMODORE, BUTTON_TEXT_SIZE);
  if (!button || !label) return nullptr;
  label->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
  label->setPosition(width / 2.f, BUTTON_HEIGHT / 2.f);
  button->addChild(label);

  auto* touch = engine::EventListenerTouchOneByOne::create();
  touch->setSwallowTouches(true);
  touch->onTouchBegan = [button](engine::Touch* t, engine::Event*) { return isInside(button, t); };
  // Released over the button: chosen. Dragged off first: nothing.
  touch->onTouchEnded = [this, button, listener](engine::Touch* t, engine::Event*) {
    if (isInside(button, t)) choose(listener);
  };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, button);
  return button;
}

void ConsentNoticeView::choose(ChoiceListener ConsentNoticeView::*listener) {
  if (chosen_) return;
  // Set before the call, so a touch handled while the listener runs cannot report a second choice.
  chosen_ = true;
  // The listener usually removes this view: keep it alive until the call returns.
  engine::RefPtr<ConsentNoticeView> self(this);
  // With no listener set the choice still counts as made, and later touches do nothing.
  if (const ChoiceListener& call = this->*listener) call();
}
