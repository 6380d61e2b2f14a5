/*
 * Shows an animated balloon with a touch node on top and flies it across the window. move places
 * the balloon off screen, runs one flight as a single action sequence and calls itself at the end,
 * so it is called once to start. A tap only reaches the click listener; the balloon goes away when
 * remove is called.
 */
#include "gift/GiftBox.h"

#include <algorithm>
#include <cmath>

#include "app/GameConstants.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/ui/Widget.h"
#include "quillox/ui/QXAnimationSprite.h"
#include "quillox/ui/QXNodeUtils.h"
#include "quillox/utils/QXMath.h"

GiftBox* GiftBox::create(GiftType type) { return engine::createRef<GiftBox>(type); }

bool GiftBox::init(GiftType type) {
  if (!engine::Node::init()) return false;
  type_ = type;
  setName("gift_box");
  setAnchorPoint({0.5f, 0.5f});
  animationSprite_ = QXAnimationSprite::create(
      {DIR_IMAGES_GAME + "balloon_boost1.png", DIR_IMAGES_GAME + "balloon_boost2.png"},
      FRAME_SECONDS, QXAnimationSprite::LOOP_FOREVER);
  if (!animationSprite_) return false;
  animationSprite_->setAnchorPoint({0.5f, 0.5f});
  const engine::Size size = animationSprite_->getContentSize();
  setContentSize(size);
  animationSprite_->setPosition({size.width / 2, size.height / 2});
  addChild(animationSprite_);
  animationSprite_->runAnimation();

  engine::ui::Widget* touch = QXNodeUtils::createTouchNode();
  touch->setContentSize(size);
  touch->setClickCallback([this](engine::Ref*) {
    // A tap during the fade is ignored, so one balloon cannot be clicked again after remove.
    if (onClickListener_ && !removing_) onClickListener_(this);
  });
  addChild(touch, 1);
  return true;
}

void GiftBox::onEnter() { engine::Node::onEnter(); }

void GiftBox::remove() {
  if (removing_) return;
  removing_ = true;
  runAction(engine::Sequence::create(
      {engine::FadeOut::create(FADE_OUT_SECONDS), engine::RemoveSelf::create()}));
}

void GiftBox::move(float delay) {
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  const float w = getContentSize().width;
  const int side = QXMath::random(0, 1);
  // Half a width beyond the edge hides the centred balloon completely at both ends of the flight.
  const float startX = side == 0 ? win.width + w / 2 : -w / 2;
  const float endX = side == 0 ? -w / 2 : win.width + w / 2;
  const float direction = side == 0 ? -1.f : 1.f;
  const float y = static_cast<float>(
      QXMath::random(static_cast<int>(0.35f * win.height), static_cast<int>(0.65f * win.height)));
  setPosition({startX, y});

  const int n = QXMath::random(2, 4);
  const float segment = FLIGHT_SECONDS / static_cast<float>(n);
  // A third of one arc, signed by direction. With a 960-wide window, n = 2 and a rightward flight,
  // step is 160 and each arc spans 480.
  const float step = direction * win.width / (3.f * static_cast<float>(n));
  const float lowest = 0.25f * win.height;
  const float highest = 0.75f * win.height + 110.f;
  std::vector<engine::FiniteTimeAction*> actions{engine::DelayTime::create(delay)};
  float x = startX;
  for (int i = 0; i < n; ++i) {
    // Arcs alternate above and below y. In a 640-high window with y = 224, the low arc's 144 is
    // raised to 160.
    const float h = std::clamp(i % 2 == 0 ? y + SWAY : y - SWAY, lowest, highest);
    // The arcs add up to the window width only, so the last one is stretched to endX. A 100-wide
    // balloon starting at -50 in a 960-wide window would otherwise stop at 910 instead of 1010.
    const float end = i == n - 1 ? endX : x + 3 * step;
    actions.push_back(
        engine::BezierTo::create(segment, {{x + step, h}, {x + 2 * step, h}, {end, y}}));
    x = end;
  }
  actions.push_back(engine::DelayTime::create(PAUSE_BETWEEN_FLIGHTS));
  // Calling move again, rather than repeating the sequence, draws a new side, height and arc count
  // for each flight.
  actions.push_back(engine::CallFunc::create([this] { move(0.f); }));
  engine::Action* flight = engine::Sequence::create(actions);
  flight->setTag(MOVE_ACTION_TAG);
  runAction(flight);
}

void GiftBox::addDumpInfo(engine::ValueMap& info) const {
  engine::Node::addDumpInfo(info);
  info["gift"] = engine::Value(getGiftItemName(type_));
  info["removing"] = engine::Value(removing_);
}
