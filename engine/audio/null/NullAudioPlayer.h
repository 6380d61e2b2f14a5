#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioPlayerBase.h"

namespace engine {

// A player without a device: every instance behaves as if playing (ids, volumes, states and
// callbacks work as with the real device) but nothing is heard, and nothing ends by itself
// because nothing is decoded. Used when the audio device cannot be opened, and by tests of
// code that plays sound, which can read what reached the "device" and end instances on cue.
class NullAudioPlayer : public AudioPlayerBase {
 public:
  struct Call {
    // "play", "play loop", "stop", "pause", "resume", "volume", "preload", "uncache",
    // "uncacheAll", "end"
    std::string operation;
    int audioId = INVALID_AUDIO_ID;
    std::string path;
    float value = 0.f;  // the volume of "play", "play loop" and "volume"
    bool operator==(const Call&) const = default;
  };

  // files: where relative paths resolve; null means FileSystem::getInstance().
  explicit NullAudioPlayer(MainThreadQueue& queue, FileSystem* files = nullptr);
  ~NullAudioPlayer() override;

  // Nothing is decoded, so lengths are unknown.
  float getDuration(const std::string& path) override;
  using AudioPlayerBase::getDuration;
  void preload(const std::string& path, PreloadCallback callback) override;
  void uncache(const std::string& path) override;
  void uncacheAll() override;

  // Ends a non-looping instance as if it had played to its end: its finish callback runs at
  // the next run of the queue. False for unknown or looping instances.
  bool finish(int audioId);
  const std::vector<Call>& getCalls() const { return calls_; }
  void clearCalls() { calls_.clear(); }

 protected:
  int startVoice(int audioId, const std::string& path, bool loop, float volume) override;
  void stopVoice(int voice, int audioId) override;
  void pauseVoice(int voice, int audioId) override;
  void resumeVoice(int voice, int audioId) override;
  void setVoiceVolume(int voice, int audioId, float volume) override;
  float cachedDuration(const std::string& path) const override;
  void releaseDevice() override;

 private:
  void record(const char* operation, int audioId, const std::string& path, float value = 0.f);
  std::vector<Call> calls_;
};

}  // namespace engine
