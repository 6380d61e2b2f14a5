#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"

namespace engine {

class SpriteFrame;
class Texture2D;

// A flip-book: sprite frames shown one after the other, each for `delayUnits` × the delay per
// unit seconds, the whole run repeated `loops` times by an Animate action.
//
// (Named apart from the skeletal runtime's Animation, which is a set of bone timelines.)
class FrameAnimation : public Ref {
 public:
  FrameAnimation() = default;
  struct Frame {
    RefPtr<SpriteFrame> spriteFrame;
    float delayUnits = 1.f;
  };

  static FrameAnimation* create();
  // Every frame one unit long. Null entries are skipped.
  static FrameAnimation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames,
                                                float delayPerUnit, unsigned int loops = 1);
  bool init() { return true; }

  // A null frame is ignored.
  void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1.f);
  // The whole image of a file; false (nothing added) when the file cannot be loaded.
  bool addSpriteFrameWithFile(const std::string& file);
  // `rect` in texels from the top-left of the texture.
  void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);

  const std::vector<Frame>& getFrames() const { return frames_; }
  std::size_t getFrameCount() const { return frames_.size(); }
  SpriteFrame* getSpriteFrame(std::size_t index) const;

  void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds > 0.f ? seconds : 0.f; }
  float getDelayPerUnit() const { return delayPerUnit_; }
  float getTotalDelayUnits() const;
  // One run through the frames, in seconds.
  float getDuration() const { return getTotalDelayUnits() * delayPerUnit_; }
  // Runs per Animate; 0 counts as 1.
  void setLoops(unsigned int loops) { loops_ = loops > 0 ? loops : 1; }
  unsigned int getLoops() const { return loops_; }
  // Whether the sprite shows the frame it had before once the Animate ends or is stopped.
  void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
  bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

  // A copy sharing the sprite frames; autoreleased.
  FrameAnimation* clone() const;

 private:
  std::vector<Frame> frames_;
  float delayPerUnit_ = 0.f;
  unsigned int loops_ = 1;
  bool restoreOriginalFrame_ = false;
};

}  // namespace engine
