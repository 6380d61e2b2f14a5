#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace host::desktop {

// One worker thread that runs tasks at their due time, in due order (ties in the order they
// were posted): the advert simulator's "network", which answers from its own thread as a real
// advert SDK does. Tasks run outside the lock and may post more.
class SimulatorThread {
 public:
  SimulatorThread();
  // Stops: tasks not yet run are dropped; one that is running finishes first.
  ~SimulatorThread();
  SimulatorThread(const SimulatorThread&) = delete;
  SimulatorThread& operator=(const SimulatorThread&) = delete;

  // Any thread; after stop() the task is dropped.
  void post(double delaySeconds, std::function<void()> task);
  void stop();
  bool isCurrentThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  using Clock = std::chrono::steady_clock;
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::multimap<std::pair<Clock::time_point, std::uint64_t>, std::function<void()>> tasks_;
  std::uint64_t sequence_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace host::desktop
