#include "host/desktop/SimulatorThread.h"

#include <algorithm>

namespace host::desktop {

SimulatorThread::SimulatorThread() : thread_([this] { run(); }) {}

SimulatorThread::~SimulatorThread() { stop(); }

void SimulatorThread::post(double delaySeconds, std::function<void()> task) {
  const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(std::max(0.0, delaySeconds)));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    tasks_.emplace(std::make_pair(due, sequence_++), std::move(task));
  }
  wake_.notify_one();
}

void SimulatorThread::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_ && !thread_.joinable()) return;
    stopping_ = true;
  }
  wake_.notify_one();
  // A task may stop its own thread (it finishes, and the thread ends after it).
  if (thread_.joinable() && !isCurrentThread()) thread_.join();
}

void SimulatorThread::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    if (tasks_.empty()) {
      wake_.wait(lock);
      continue;
    }
    const auto due = tasks_.begin()->first.first;
    if (Clock::now() < due) {
      wake_.wait_until(lock, due);
      continue;
    }
    auto task = std::move(tasks_.begin()->second);
    tasks_.erase(tasks_.begin());
    lock.unlock();
    task();
    lock.lock();
  }
  // Dropped outside the lock: a task's captures may post (and find the thread stopping).
  auto dropped = std::move(tasks_);
  tasks_.clear();
  lock.unlock();
  dropped.clear();
}

}  // namespace host::desktop
