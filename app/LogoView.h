#pragma once

#include <functional>

#include "engine/core/Node.h"

namespace engine {
class SkeletonAnimation;
}

// The brand logo on a white screen that swallows every touch. run() plays the logo animation
// once and reports finished FINISHED_SECONDS later, however long the animation itself is: a
// longer one is cut off, a missing file leaves the white screen for the same time.
class LogoView : public engine::Node {
 public:
  LogoView() = default;
  using FinishedListener = std::function<void()>;

  static constexpr float FINISHED_SECONDS = 3.5f;
  static constexpr const char* FINISHED_SCHEDULER_KEY = "FINISHED_SCHEDULER";

  static LogoView* create();
  bool init() override;

  void run();
  // Calls the finished listener, if one is set.
  void logoFinished();

  const FinishedListener& getOnFinishedListener() const { return onFinishedListener_; }
  void setOnFinishedListener(FinishedListener listener) {
    onFinishedListener_ = std::move(listener);
  }

  // Null only if the node could not be made; a missing file still gives an (empty) animation.
  engine::SkeletonAnimation* getAnimation() const { return animation_; }

 private:
  FinishedListener onFinishedListener_;
  // A child; the view owns it.
  engine::SkeletonAnimation* animation_ = nullptr;
};
