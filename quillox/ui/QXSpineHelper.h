#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
class SkeletonAnimation;
class TrackEntry;
}  // namespace engine

// Plays one animation of a skeletal animation once, calls back when it completes and, if
// asked, takes the node away afterwards.
class QXSpineHelper {
 public:
  using OnCompleteListener = std::function<void(engine::Node* node)>;
  // How long a finished node stays (hidden) before it leaves its parent.
  static constexpr float REMOVE_DELAY = 0.1f;
  static constexpr const char* REMOVE_SCHEDULER_KEY = "QX_SPINE_REMOVE";

  // A new skeletal animation from `jsonFile` (and the atlas of the same name), anchor (0, 0) at
  // the window centre, playing `name`; the caller adds it to the scene.
  static engine::SkeletonAnimation* runAnimation(OnCompleteListener onComplete,
                                                 const std::string& jsonFile,
                                                 const std::string& name, bool removeOnComplete);
  // A new skeletal animation from `jsonFile` playing `name` on track 0 for ever, already
  // `offset` seconds into it, so that several copies side by side do not move in step. Placed
  // nowhere (anchor (0, 0) at the parent's origin); the caller positions and adds it. A file
  // that does not load gives an empty node (the runtime logs why).
  static engine::SkeletonAnimation* loopAnimation(const std::string& jsonFile,
                                                  const std::string& name, float offset = 0.f);
  // Sets `name` on track 0 without looping; null (and nothing changes) for an unknown name.
  static engine::TrackEntry* runAnimation(OnCompleteListener onComplete,
                                          engine::SkeletonAnimation* animation,
                                          const std::string& name, bool removeOnComplete);
  // Clears every track and, with a name, shows that animation's first pose at once.
  static void clearAnimation(engine::SkeletonAnimation* animation, const std::string& name);
};
