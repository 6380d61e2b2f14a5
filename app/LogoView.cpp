#include "app/LogoView.h"

#include "app/GameConstants.h"
#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/LayerColor.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {

// A full-window node that claims and swallows every touch reaching it, so nothing behind the
// logo can be touched. (The toolkit's QXNodeUtils::createTouchNode takes this place once the
// node utilities exist.)
engine::Node* createTouchBlocker() {
  auto* node = engine::Node::create();
  if (!node) return nullptr;
  node->setAnchorPoint(engine::Vec2::ZERO);
  node->setPosition(engine::Vec2::ZERO);
  node->setContentSize(engine::Director::getInstance()->getWinSize());
  auto* listener = engine::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
  node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
  return node;
}

}  // namespace

LogoView* LogoView::create() { return engine::createRef<LogoView>(); }

bool LogoView::init() {
  if (!engine::Node::init()) return false;
  setAnchorPoint(engine::Vec2::ZERO);
  setPosition(engine::Vec2::ZERO);
  setContentSize(engine::Size::ZERO);

  if (auto* white = engine::LayerColor::create(engine::Color4B::WHITE)) addChild(white);
  if (auto* blocker = createTouchBlocker()) addChild(blocker);

  animation_ = engine::SkeletonAnimation::createWithJsonFile(ANIM_LOGO, 1.f);
  if (animation_) {
    animation_->setAnchorPoint(engine::Vec2::ZERO);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    animation_->setPosition(win.width / 2.f, win.height / 2.f);
    addChild(animation_);
  }
  return true;
}

void LogoView::run() {
  if (animation_) {
    animation_->setAnimation(0, ANIM_NAME_RUN, false);
    // Show the first pose now rather than a frame late.
    animation_->update(0.f);
  }
  scheduleOnce([this](float) { logoFinished(); }, FINISHED_SECONDS, FINISHED_SCHEDULER_KEY);
}

void LogoView::logoFinished() {
  if (onFinishedListener_) onFinishedListener_();
}
