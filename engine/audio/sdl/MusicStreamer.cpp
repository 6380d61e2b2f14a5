#include "engine/audio/sdl/MusicStreamer.h"

#include <algorithm>
#include <chrono>

#include "engine/audio/sdl/StreamVoice.h"

namespace engine {

namespace {
// A ring of some 0.75 s is refilled when a quarter of it has played: waking every 40 ms keeps
// well ahead of that.
constexpr auto kWakeInterval = std::chrono::milliseconds(40);
}  // namespace

MusicStreamer::~MusicStreamer() { stop(); }

void MusicStreamer::add(std::shared_ptr<StreamVoice> voice) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    voices_.push_back(std::move(voice));
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  wake_.notify_one();
}

void MusicStreamer::remove(const StreamVoice* voice) {
  std::lock_guard<std::mutex> lock(mutex_);
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [voice](const auto& held) { return held.get() == voice; }),
                voices_.end());
}

std::size_t MusicStreamer::getVoiceCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return voices_.size();
}

void MusicStreamer::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    voices_.clear();
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void MusicStreamer::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    // Filled outside the lock (a fill decodes for a while), each voice kept alive meanwhile.
    std::vector<std::shared_ptr<StreamVoice>> due;
    for (const auto& voice : voices_)
      if (voice->wantsFill()) due.push_back(voice);
    lock.unlock();
    for (const auto& voice : due) voice->fill();
    due.clear();
    lock.lock();
    wake_.wait_for(lock, kWakeInterval);
  }
}

}  // namespace engine
