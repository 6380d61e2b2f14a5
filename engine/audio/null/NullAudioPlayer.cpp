/*
 * Writes the requests that would reach a device into a call log, while the base class keeps ids,
 * volumes and states as usual. An instance stays live until it is stopped or until finish() queues
 * its end, which then takes the same path as an end reported by a real device.
 */
#include "engine/audio/null/NullAudioPlayer.h"

namespace engine {

NullAudioPlayer::NullAudioPlayer(MainThreadQueue& queue, FileSystem* files)
    : AudioPlayerBase(queue, files) {}

// Called here because end() reaches releaseDevice, whose override is gone by the time the base
// destructor runs.
NullAudioPlayer::~NullAudioPlayer() { end(); }

void NullAudioPlayer::record(const char* operation, int audioId, const std::string& path,
                             float value) {
  calls_.push_back(Call{operation, audioId, path, value});
}

int NullAudioPlayer::startVoice(int audioId, const std::string& path, bool loop, float volume) {
  // A missing file fails as it would on a device, so that callers see the same ids either way.
  if (resolvePath(path).empty()) return -1;
  record(loop ? "play loop" : "play", audioId, path, volume);
  return audioId;
}

void NullAudioPlayer::stopVoice(int, int audioId) { record("stop", audioId, {}); }
void NullAudioPlayer::pauseVoice(int, int audioId) { record("pause", audioId, {}); }
void NullAudioPlayer::resumeVoice(int, int audioId) { record("resume", audioId, {}); }
void NullAudioPlayer::setVoiceVolume(int, int audioId, float volume) {
  record("volume", audioId, {}, volume);
}
float NullAudioPlayer::cachedDuration(const std::string&) const { return TIME_UNKNOWN; }
void NullAudioPlayer::releaseDevice() { record("end", INVALID_AUDIO_ID, {}); }

float NullAudioPlayer::getDuration(const std::string&) { return TIME_UNKNOWN; }

void NullAudioPlayer::preload(const std::string& path, PreloadCallback callback) {
  record("preload", INVALID_AUDIO_ID, path);
  bool ok = !hasEnded() && !resolvePath(path).empty();
  if (callback) postToMainThread([callback = std::move(callback), ok] { callback(ok); });
}

void NullAudioPlayer::uncache(const std::string& path) {
  // The log shows the stops before the uncache: with ids 3 and 4 live on this path it gains stop
  // 3, stop 4, uncache.
  for (int id : getPlayingAudioIds(path)) stop(id);
  record("uncache", INVALID_AUDIO_ID, path);
}

void NullAudioPlayer::uncacheAll() {
  stopAll();
  record("uncacheAll", INVALID_AUDIO_ID, {});
}

bool NullAudioPlayer::finish(int audioId) {
  if (getState(audioId) == AudioState::ERROR || isLooping(audioId)) return false;
  // The instance stays live until the queue runs, so a second finish() before then also returns
  // true, yet the callback runs once.
  postInstanceEnded(audioId);
  return true;
}

}  // namespace engine
