#pragma once

#include <functional>
#include <string>

namespace engine {
class Scheduler;
}

// Keyed timers on the director's scheduler for objects that are not nodes (managers, helpers).
// target is any pointer that identifies the owner; key names the callback within it. The
// callback receives the elapsed time in seconds. Main thread only.
namespace QXScheduleHelper {

using Callback = std::function<void(float dt)>;

engine::Scheduler* getScheduler();
// Every interval seconds, forever.
void schedule(const Callback& callback, const void* target, float interval, const std::string& key);
// Every frame, forever.
void schedule(const Callback& callback, const void* target, const std::string& key);
// First call after delay, then repeat more calls every interval.
void schedule(const Callback& callback, const void* target, float interval, unsigned int repeat,
              float delay, const std::string& key);
// One call after delay.
void scheduleOnce(const Callback& callback, const void* target, float delay,
                  const std::string& key);
void unschedule(const void* target);
void unschedule(const void* target, const std::string& key);
void pause(const void* target);
void resume(const void* target);

}  // namespace QXScheduleHelper
