/*
 * Keeps the tutorial's position in one lazily created object that lasts until destroyInstance.
 */
#include "game/TutorialHelper.h"

#include "app/BaseScene.h"

namespace {
TutorialHelper* gInstance = nullptr;
}  // namespace

TutorialHelper* TutorialHelper::getInstance() {
  if (!gInstance) gInstance = new TutorialHelper();
  return gInstance;
}

void TutorialHelper::destroyInstance() {
  if (!gInstance) return;
  // Runs before the release, while the pointer is still valid to look listeners up by.
  removeListeners(gInstance);
  gInstance->release();
  gInstance = nullptr;
}

bool TutorialHelper::isInitialized() { return gInstance && gInstance->initialized_; }

void TutorialHelper::init(int step, int lastStep) {
  initialized_ = true;
  step_ = step;
  lastStep_ = lastStep;
}
