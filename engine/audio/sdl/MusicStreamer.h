#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class StreamVoice;

// The thread that keeps every playing music's ring topped up, so decoding never runs on the
// mixer's audio thread. It wakes a few times per ring length; the rings hold enough for it to
// be late now and then.
class MusicStreamer {
 public:
  MusicStreamer() = default;
  ~MusicStreamer();
  MusicStreamer(const MusicStreamer&) = delete;
  MusicStreamer& operator=(const MusicStreamer&) = delete;

  // Starts feeding the voice (and the thread, the first time).
  void add(std::shared_ptr<StreamVoice> voice);
  // Stops feeding it; a fill already running on it finishes first.
  void remove(const StreamVoice* voice);
  std::size_t getVoiceCount() const;
  // Stops the thread and forgets every voice.
  void stop();

 private:
  void run();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::shared_ptr<StreamVoice>> voices_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace engine
