/*
 * Starts skeletal animations on track 0, either once with a completion call or looping from a
 * chosen moment. The file-based runAnimation builds and places the node, then hands it to the
 * other overload, which attaches the completion listener to the new track entry. On completion the
 * caller's callback runs first and any removal follows.
 */
#include "quillox/ui/QXSpineHelper.h"

#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/skeleton/SkeletonAnimation.h"

engine::SkeletonAnimation* QXSpineHelper::runAnimation(OnCompleteListener onComplete,
                                                       const std::string& jsonFile,
                                                       const std::string& name,
                                                       bool removeOnComplete) {
  engine::SkeletonAnimation* animation =
      engine::SkeletonAnimation::createWithJsonFile(jsonFile, 1.f);
  if (!animation) return nullptr;
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  animation->setAnchorPoint(engine::Vec2::ZERO);
  animation->setPosition(win.width / 2.f, win.height / 2.f);
  // The returned entry is not checked: for an unknown name the node is still returned, but
  // onComplete is not called and the node is not removed.
  runAnimation(std::move(onComplete), animation, name, removeOnComplete);
  return animation;
}

engine::SkeletonAnimation* QXSpineHelper::loopAnimation(const std::string& jsonFile,
                                                        const std::string& name, float offset) {
  engine::SkeletonAnimation* animation =
      engine::SkeletonAnimation::createWithJsonFile(jsonFile, 1.f);
  if (!animation) return nullptr;
  animation->setAnchorPoint(engine::Vec2::ZERO);
  // A single step moves this copy ahead; a negative offset counts as 0, and an unknown name skips
  // the step.
  if (animation->setAnimation(0, name, true)) animation->update(offset > 0.f ? offset : 0.f);
  return animation;
}

engine::TrackEntry* QXSpineHelper::runAnimation(OnCompleteListener onComplete,
                                                engine::SkeletonAnimation* animation,
                                                const std::string& name, bool removeOnComplete) {
  if (!animation) return nullptr;
  engine::TrackEntry* entry = animation->setAnimation(0, name, false);
  if (!entry) return nullptr;
  animation->setTrackCompleteListener(
      entry, [animation, onComplete, removeOnComplete](engine::TrackEntry*) {
        // The callback may take the node out of the scene, so this reference keeps it alive for
        // the lines after it.
        engine::RefPtr<engine::SkeletonAnimation> keep(animation);
        if (onComplete) onComplete(animation);
        if (!removeOnComplete) return;
        animation->clearTracks();
        animation->setVisible(false);
        // Deferred so that the node is not removed while its own track callback is still running.
        animation->scheduleOnce([animation](float) { animation->removeFromParent(); }, REMOVE_DELAY,
                                REMOVE_SCHEDULER_KEY);
      });
  return entry;
}

void QXSpineHelper::clearAnimation(engine::SkeletonAnimation* animation, const std::string& name) {
  if (!animation) return;
  animation->clearTracks();
  if (!name.empty()) animation->setAnimation(0, name, false);
  // A step of zero seconds applies the pose without advancing it.
  animation->update(0.f);
}
