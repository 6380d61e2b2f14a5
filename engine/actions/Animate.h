#pragma once

#include <vector>

#include "engine/actions/FrameAnimation.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Action.h"

namespace engine {

class Sprite;
class SpriteFrame;

// Plays a FrameAnimation on a sprite: the duration is the animation's duration × its loops;
// each frame shows for its share of every loop, starting with the first frame at once. At the
// end the last frame stays, or the sprite's original frame comes back when the animation asks
// for that (also when the action is stopped early). On a node that is not a sprite it does
// nothing.
class Animate : public ActionInterval {
 public:
  // Null for a null animation or one without frames.
  static Animate* create(FrameAnimation* animation);
  bool init(FrameAnimation* animation);

  FrameAnimation* getAnimation() const { return animation_.get(); }
  // The frame shown last, or -1 before the first.
  int getCurrentFrameIndex() const { return current_; }

  Animate* clone() const override;
  // The frames in the opposite order.
  Animate* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  void show(int index);

  RefPtr<FrameAnimation> animation_;
  // Where each frame starts within one loop, 0 to 1.
  std::vector<float> starts_;
  Sprite* sprite_ = nullptr;
  RefPtr<SpriteFrame> original_;
  int current_ = -1;
};

}  // namespace engine
