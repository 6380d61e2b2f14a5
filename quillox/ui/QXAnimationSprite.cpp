/*
 * Plays a cloned frame animation on a sprite by running engine actions. setAnimation takes the
 * clone and the loop count, and runAnimation wraps it in a RepeatForever or in a Sequence ending
 * with the finish callback. Starting a run stops the previous one first, so at most one is tracked
 * in runningAction_.
 */
#include "quillox/ui/QXAnimationSprite.h"

#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/FrameAnimation.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Create.h"
#include "quillox/ui/QXNodeUtils.h"

QXAnimationSprite* QXAnimationSprite::create(engine::FrameAnimation* animation, int loops) {
  return engine::createRef<QXAnimationSprite>(animation, loops);
}

QXAnimationSprite* QXAnimationSprite::create(const std::vector<std::string>& files,
                                             float delayPerUnit, int loops) {
  return create(QXNodeUtils::createAnimation(files, delayPerUnit), loops);
}

bool QXAnimationSprite::init() { return engine::Sprite::init(); }

bool QXAnimationSprite::init(engine::FrameAnimation* animation, int loops) {
  if (!animation || animation->getFrameCount() == 0) return false;
  if (!engine::Sprite::init(animation->getSpriteFrame(0))) return false;
  setAnimation(animation, loops);
  return true;
}

void QXAnimationSprite::setAnimation(engine::FrameAnimation* animation, int loops) {
  if (animation_) {
    // Done while the old animation is still held, so its frame 0 can be shown.
    stopAnimation();
    animation_ = nullptr;
  }
  if (!animation) return;
  animation_ = animation->clone();
  loops_ = loops;
  // An endless run gets a single loop here because RepeatForever does the repeating; a count of 3
  // is played by the animation itself.
  animation_->setLoops(loops == LOOP_FOREVER ? 1u : static_cast<unsigned int>(loops));
}

void QXAnimationSprite::setDelayPerUnit(float delay) {
  if (animation_) animation_->setDelayPerUnit(delay);
}

void QXAnimationSprite::setSpriteFrame(int index) {
  // With four frames, indexes 0 to 3 pass; the sign is tested before the cast to an unsigned type.
  if (!animation_ || index < 0 || static_cast<std::size_t>(index) >= animation_->getFrameCount())
    return;
  engine::Sprite::setSpriteFrame(animation_->getSpriteFrame(static_cast<std::size_t>(index)));
}

void QXAnimationSprite::runAnimation(OnFinishedListener onFinished) {
  stopAnimation();
  if (!animation_) return;
  animate_ = engine::Animate::create(animation_.get());
  if (!animate_) return;
  runningAnimation_ = true;
  if (loops_ == LOOP_FOREVER) {
    runningAction_ = runAction(engine::RepeatForever::create(animate_.get()));
    return;
  }
  auto finished = engine::CallFunc::create([this, onFinished] {
    // The state is cleared before the report, so the listener can start a new run without having
    // its flag overwritten.
    runningAnimation_ = false;
    runningAction_ = nullptr;
    if (!onFinished) return;
    // Keeps the sprite alive if the listener removes it.
    engine::RefPtr<QXAnimationSprite> keep(this);
    onFinished(this);
  });
  runningAction_ = runAction(engine::Sequence::create(animate_.get(), finished));
}

void QXAnimationSprite::stopAnimation() {
  if (runningAction_) {
    // Stopping the whole sequence also drops its final callback, so onFinished is not called.
    stopAction(runningAction_.get());
    runningAction_ = nullptr;
  }
  setSpriteFrame(0);
  runningAnimation_ = false;
}

void QXAnimationSprite::addDumpInfo(engine::ValueMap& info) const {
  engine::Sprite::addDumpInfo(info);
  info["running"] = engine::Value(runningAnimation_);
  info["loops"] = engine::Value(loops_);
}
