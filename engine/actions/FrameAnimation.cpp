/*
 * Builds a timed list of sprite frames and measures its length. Every way of adding a frame ends
 * in addSpriteFrame, so its null check and delay clamp hold however a frame arrives. Delays are
 * kept in units and become seconds only when multiplied by the delay per unit, so frames and
 * timing can be set in either order.
 */
#include "engine/actions/FrameAnimation.h"

#include "engine/base/Create.h"
#include "engine/base/Logger.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

FrameAnimation* FrameAnimation::create() { return createRef<FrameAnimation>(); }

FrameAnimation* FrameAnimation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames,
                                                       float delayPerUnit, unsigned int loops) {
  FrameAnimation* animation = create();
  for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
  animation->setDelayPerUnit(delayPerUnit);
  animation->setLoops(loops);
  return animation;
}

void FrameAnimation::addSpriteFrame(SpriteFrame* frame, float delayUnits) {
  if (!frame) return;
  // A negative or NaN delay becomes 0: the frame keeps its index but adds no time.
  frames_.push_back(Frame{frame, delayUnits > 0.f ? delayUnits : 0.f});
}

bool FrameAnimation::addSpriteFrameWithFile(const std::string& file) {
  SpriteFrame* frame = SpriteFrame::create(file);
  // A frame without a texture counts as a failed load too.
  if (!frame || !frame->getTexture()) {
    Logger::warning("actions",
                    "FrameAnimation: an image file could not be loaded; check the name and "
                    "the search paths");
    return false;
  }
  addSpriteFrame(frame);
  return true;
}

void FrameAnimation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
  if (texture) addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

SpriteFrame* FrameAnimation::getSpriteFrame(std::size_t index) const {
  return index < frames_.size() ? frames_[index].spriteFrame.get() : nullptr;
}

float FrameAnimation::getTotalDelayUnits() const {
  // Units of 1, 2 and 0.5 sum to 3.5; at 0.1 s per unit getDuration gives 0.35 s. An empty list
  // gives 0.
  float units = 0.f;
  for (const Frame& frame : frames_) units += frame.delayUnits;
  return units;
}

FrameAnimation* FrameAnimation::clone() const {
  FrameAnimation* copy = create();
  // The list is copied but its RefPtrs share the sprite frames, so adding to one animation leaves
  // the other unchanged.
  copy->frames_ = frames_;
  copy->delayPerUnit_ = delayPerUnit_;
  copy->loops_ = loops_;
  copy->restoreOriginalFrame_ = restoreOriginalFrame_;
  return copy;
}

}  // namespace engine
