/*
 * Forwards timer requests to the director's scheduler, which is looked up on every call, so no
 * state is kept here. A timer is identified by its target and key together, so cancelling, pausing
 * or resuming needs the same target pointer that scheduling was given.
 */
#include "quillox/utils/QXScheduleHelper.h"

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

namespace QXScheduleHelper {

engine::Scheduler* getScheduler() { return engine::Director::getInstance()->getScheduler(); }

void schedule(const Callback& callback, const void* target, float interval,
              const std::string& key) {
  getScheduler()->schedule(callback, target, interval, engine::Scheduler::REPEAT_FOREVER, 0.f,
                           false, key);
}

void schedule(const Callback& callback, const void* target, const std::string& key) {
  // An interval of 0 asks for a call on every frame.
  schedule(callback, target, 0.f, key);
}

void schedule(const Callback& callback, const void* target, float interval, unsigned int repeat,
              float delay, const std::string& key) {
  getScheduler()->schedule(callback, target, interval, repeat, delay, false, key);
}

void scheduleOnce(const Callback& callback, const void* target, float delay,
                  const std::string& key) {
  // No repeats follow the first call, so the interval of 0 plays no part.
  getScheduler()->schedule(callback, target, 0.f, 0, delay, false, key);
}

void unschedule(const void* target) { getScheduler()->unscheduleAllForTarget(target); }

void unschedule(const void* target, const std::string& key) {
  getScheduler()->unschedule(key, target);
}

void pause(const void* target) { getScheduler()->pauseTarget(target); }

void resume(const void* target) { getScheduler()->resumeTarget(target); }

}  // namespace QXScheduleHelper
