#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Functions posted from any thread and run on the main thread at the start of the next frame.
// This is the only thread-safe way into game state: worker threads (texture loading, HTTP,
// audio callbacks, platform hosts) hand their results over through it.
class MainThreadQueue {
 public:
  void post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(std::move(fn));
  }
  // Runs what was posted before the call; functions posted while running wait for the next one.
  // Returns how many ran.
  std::size_t runPending() {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      batch.swap(pending_);
    }
    for (auto& fn : batch) fn();
    return batch.size();
  }
  // Drops what is pending without running it (the Director's teardown).
  void clear() {
    std::vector<std::function<void()>> dropped;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      dropped.swap(pending_);
    }
  }
  bool empty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.empty();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace engine
