/*
 * Plays timed sprite frames by turning an action's progress into a frame index. init converts the
 * frames' delays into start fractions of one loop, startWithTarget looks up the sprite and shows
 * frame 0, and update maps progress to a loop and then to the last frame whose start has been
 * reached. Frame changes go through show, which skips an unchanged index. The fractions are built
 * in init, so frames added to the animation later are not reached.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

Animate* Animate::create(FrameAnimation* animation) { return createRef<Animate>(animation); }

bool Animate::init(FrameAnimation* animation) {
  if (!animation || animation->getFrameCount() == 0) return false;
  if (!initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops())))
    return false;
  animation_ = animation;
  starts_.clear();
  const float total = animation->getTotalDelayUnits();
  float units = 0.f;
  for (const FrameAnimation::Frame& frame : animation->getFrames()) {
    // Delays of 1, 1 and 2 units give starts of 0, 0.25 and 0.5. Without any delay all starts are
    // 0, and update goes straight to the last frame.
    starts_.push_back(total > 0.f ? units / total : 0.f);
    units += frame.delayUnits;
  }
  return true;
}

Animate* Animate::clone() const { return create(animation_->clone()); }

Animate* Animate::reverse() const {
  FrameAnimation* reversed = FrameAnimation::create();
  const auto& frames = animation_->getFrames();
  for (auto it = frames.rbegin(); it != frames.rend(); ++it)
    reversed->addSpriteFrame(it->spriteFrame.get(), it->delayUnits);
  reversed->setDelayPerUnit(animation_->getDelayPerUnit());
  reversed->setLoops(animation_->getLoops());
  reversed->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
  return create(reversed);
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  sprite_ = dynamic_cast<Sprite*>(target);
  current_ = -1;
  original_ = nullptr;
  if (!sprite_) return;
  // Taken before show(0) replaces it.
  if (animation_->getRestoreOriginalFrame()) original_ = sprite_->getSpriteFrame();
  show(0);
}

void Animate::stop() {
  if (sprite_ && original_ && animation_->getRestoreOriginalFrame())
    sprite_->setSpriteFrame(original_);
  sprite_ = nullptr;
  original_ = nullptr;
  ActionInterval::stop();
}

void Animate::update(float t) {
  if (!sprite_) return;
  const unsigned int loops = animation_->getLoops();
  float local = 1.f;
  // With 2 loops, t = 0.75 gives run 1.5, loop 1 and local 0.5. At t = 1 local stays 1, because
  // wrapping to 0 would end on the first frame.
  if (t < 1.f) {
    const float run = t * static_cast<float>(loops);
    const float loop = std::min(static_cast<float>(loops - 1), std::floor(run));
    local = run - loop;
  }
  // The last frame that has started; a hair of slack so that float time lands on a boundary.
  int index = 0;
  for (std::size_t i = 1; i < starts_.size(); ++i)
    if (local + 1e-6f >= starts_[i]) index = static_cast<int>(i);
  show(index);
}

void Animate::show(int index) {
  if (index == current_) return;
  current_ = index;
  sprite_->setSpriteFrame(animation_->getSpriteFrame(static_cast<std::size_t>(index)));
}

}  // namespace engine
