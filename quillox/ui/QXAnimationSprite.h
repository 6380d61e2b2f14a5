#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {
class Action;
class Animate;
class FrameAnimation;
}  // namespace engine

// A sprite that plays a frame animation a given number of times (or forever) and reports the
// end of a finite run. Idle, it shows frame 0. It plays a private copy of the animation, so the
// caller's animation is never changed.
class QXAnimationSprite : public engine::Sprite {
 public:
  using OnFinishedListener = std::function<void(engine::Node* sprite)>;
  static constexpr int LOOP_FOREVER = -1;

  // Null when the animation has no first frame to show.
  static QXAnimationSprite* create(engine::FrameAnimation* animation, int loops);
  // One frame per file (QXNodeUtils::createAnimation).
  static QXAnimationSprite* create(const std::vector<std::string>& files, float delayPerUnit,
                                   int loops);

  QXAnimationSprite() = default;
  using engine::Sprite::init;
  bool init() override;
  virtual bool init(engine::FrameAnimation* animation, int loops);
  virtual bool init(engine::FrameAnimation* animation) { return init(animation, LOOP_FOREVER); }

  // Ends any run (without report) and takes a copy of `animation`, played `loops` times.
  virtual void setAnimation(engine::FrameAnimation* animation, int loops);
  virtual void setDelayPerUnit(float delay);
  using engine::Sprite::setSpriteFrame;
  // Shows frame `index` of the animation; an index out of range does nothing.
  virtual void setSpriteFrame(int index);
  // Plays from the first frame; a finite run then calls onFinished once with the sprite. With
  // loops -1 it never ends and onFinished is never called.
  virtual void runAnimation(OnFinishedListener onFinished = {});
  // Ends the run without report and shows frame 0.
  virtual void stopAnimation();
  virtual engine::FrameAnimation* getAnimation() const { return animation_.get(); }
  virtual bool isRunningAnimation() const { return runningAnimation_; }
  virtual void setRunningAnimation(bool running) { runningAnimation_ = running; }
  virtual engine::Animate* getAnimate() const { return animate_.get(); }
  int getLoops() const { return loops_; }

  // "running": whether a run is in progress; "loops".
  void addDumpInfo(engine::ValueMap& info) const override;

 private:
  engine::RefPtr<engine::FrameAnimation> animation_;
  int loops_ = LOOP_FOREVER;
  bool runningAnimation_ = false;
  engine::RefPtr<engine::Action> runningAction_;
  engine::RefPtr<engine::Animate> animate_;
};
