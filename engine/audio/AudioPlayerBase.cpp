/*
 * Keeps the table of live instances that maps audio ids to backend voices, and calls the per-voice
 * hooks only for ids found there. Playing adds an entry once the backend has given a voice; a stop
 * or a natural end removes it, and whichever comes first wins. Natural ends arrive through the
 * main-thread queue, so the table needs no lock. Once end() has run, play2d refuses everything.
 */
#include "engine/audio/AudioPlayerBase.h"

#include <algorithm>
#include <climits>

#include "engine/core/MainThreadQueue.h"
#include "engine/storage/FileSystem.h"

namespace engine {

AudioPlayerBase::AudioPlayerBase(MainThreadQueue& queue, FileSystem* files)
    : queue_(queue), files_(files ? files : FileSystem::getInstance()) {}

std::string AudioPlayerBase::resolvePath(const std::string& path) const {
  return files_->isFileExist(path) ? files_->fullPathForFilename(path) : std::string();
}

// Ids run from 0 to INT_MAX, so INVALID_AUDIO_ID is never handed out; the step after INT_MAX goes
// to 0 instead of overflowing.
int AudioPlayerBase::allocateId() {
  // Counting up keeps a stale id held by game code from naming a newer sound for a long time;
  // after wrapping, ids still alive are skipped.
  for (;;) {
    int id = nextId_;
    nextId_ = nextId_ == INT_MAX ? 0 : nextId_ + 1;
    if (!instances_.count(id)) return id;
  }
}

int AudioPlayerBase::play2d(const std::string& path, bool loop, float volume) {
  if (ended_ || path.empty()) return INVALID_AUDIO_ID;
  volume = std::clamp(volume, 0.f, 1.f);
  int id = allocateId();
  // The backend may report this id's end before the entry below exists. That works because the
  // report is only queued, and the queue runs after play2d has filled the entry. When no voice
  // starts, nothing is stored and the id is simply used up.
  int voice = startVoice(id, path, loop, volume);
  if (voice < 0) return INVALID_AUDIO_ID;
  Instance& instance = instances_[id];
  instance.path = path;
  instance.loop = loop;
  instance.volume = volume;
  instance.voice = voice;
  return id;
}

void AudioPlayerBase::setVolume(int audioId, float volume) {
  auto it = instances_.find(audioId);
  if (it == instances_.end()) return;
  it->second.volume = std::clamp(volume, 0.f, 1.f);
  setVoiceVolume(it->second.voice, audioId, it->second.volume);
}

float AudioPlayerBase::getVolume(int audioId) const {
  auto it = instances_.find(audioId);
  return it == instances_.end() ? 0.f : it->second.volume;
}

void AudioPlayerBase::pause(int audioId) {
  auto it = instances_.find(audioId);
  if (it == instances_.end() || it->second.state != AudioState::PLAYING) return;
  it->second.state = AudioState::PAUSED;
  pauseVoice(it->second.voice, audioId);
}

void AudioPlayerBase::resume(int audioId) {
  auto it = instances_.find(audioId);
  if (it == instances_.end() || it->second.state != AudioState::PAUSED) return;
  it->second.state = AudioState::PLAYING;
  resumeVoice(it->second.voice, audioId);
}

void AudioPlayerBase::stop(int audioId) {
  auto it = instances_.find(audioId);
  if (it == instances_.end()) return;
  int voice = it->second.voice;
  // Erased before the voice stops, so an end report already queued for this id finds nothing and
  // the finish callback is not called. The voice is copied out first because erasing invalidates
  // the iterator.
  instances_.erase(it);
  stopVoice(voice, audioId);
}

void AudioPlayerBase::pauseAll() {
  for (auto& [id, instance] : instances_) {
    if (instance.state != AudioState::PLAYING) continue;
    instance.state = AudioState::PAUSED;
    pauseVoice(instance.voice, id);
  }
}

void AudioPlayerBase::resumeAll() {
  for (auto& [id, instance] : instances_) {
    if (instance.state != AudioState::PAUSED) continue;
    instance.state = AudioState::PLAYING;
    resumeVoice(instance.voice, id);
  }
}

void AudioPlayerBase::stopAll() {
  // stop() erases from the map, so the ids are copied before the loop.
  std::vector<int> ids;
  for (const auto& [id, instance] : instances_) ids.push_back(id);
  for (int id : ids) stop(id);
}

float AudioPlayerBase::getDuration(int audioId) const {
  auto it = instances_.find(audioId);
  return it == instances_.end() ? TIME_UNKNOWN : cachedDuration(it->second.path);
}

AudioState AudioPlayerBase::getState(int audioId) const {
  auto it = instances_.find(audioId);
  return it == instances_.end() ? AudioState::ERROR : it->second.state;
}

bool AudioPlayerBase::isLooping(int audioId) const {
  auto it = instances_.find(audioId);
  return it != instances_.end() && it->second.loop;
}

void AudioPlayerBase::setFinishCallback(int audioId, FinishCallback callback) {
  auto it = instances_.find(audioId);
  if (it != instances_.end()) it->second.onFinish = std::move(callback);
}

std::vector<int> AudioPlayerBase::getPlayingAudioIds(const std::string& path) const {
  std::vector<int> ids;
  for (const auto& [id, instance] : instances_)
    if (instance.path == path) ids.push_back(id);
  return ids;
}

void AudioPlayerBase::end() {
  if (ended_) return;
  // The voices are stopped while the device still exists. releaseDevice is virtual, so a backend
  // has to call end() from its own destructor.
  stopAll();
  ended_ = true;
  releaseDevice();
}

void AudioPlayerBase::postToMainThread(std::function<void()> fn) {
  // The token is tested when the work runs, not when it is posted: work still queued after the
  // player is destroyed is dropped without touching it.
  std::weak_ptr<char> alive = aliveWeak_;
  queue_.post([alive, fn = std::move(fn)] {
    if (!alive.expired()) fn();
  });
}

void AudioPlayerBase::postInstanceEnded(int audioId) {
  postToMainThread([this, audioId] { instanceEnded(audioId); });
}

void AudioPlayerBase::instanceEnded(int audioId) {
  auto it = instances_.find(audioId);
  if (it == instances_.end()) return;  // stopped before the news arrived
  Instance instance = std::move(it->second);
  instances_.erase(it);
  // Erased first: the callback may well start the next sound or ask for this id's state.
  if (instance.onFinish) instance.onFinish(audioId, instance.path);
}

}  // namespace engine
