/*
 * Playback requests go to the shared player, and this singleton adds what the player is not asked
 * to remember: the mute flags, the current music path and the effect paths played so far.
 * Stopping, pausing and volume changes by path look up the matching ids at the moment of the call,
 * so no ids are stored here. A mute change uses the remembered paths to find the sounds it has to
 * retune, while new sounds take their volume from the flag when they start.
 */
#include "quillox/audio/QXAudioEngine.h"

#include <algorithm>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Director.h"
#include "engine/storage/KeyValueStore.h"

namespace {

QXAudioEngine* gInstance = nullptr;

// Asked for again on each use instead of being cached, because init() may open the player and the
// destructor may close it; callers must handle null.
engine::AudioPlayer* player() { return engine::AudioPlayer::getInstance(); }

}  // namespace

QXAudioEngine* QXAudioEngine::getInstance() {
  if (!gInstance) gInstance = new QXAudioEngine();
  return gInstance;
}

// The next getInstance() builds a new object with both mute flags off and no remembered paths, so
// init() has to run again to bring back the stored settings.
void QXAudioEngine::destroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

QXAudioEngine::~QXAudioEngine() {
  // The player posts finish callbacks to the director's queue; it has to go while that queue
  // and the audio device still exist, which is why it goes with this singleton.
  if (ownsPlayer_) engine::AudioPlayer::destroyInstance();
}

void QXAudioEngine::init() {
  // A player that already exists is used as it is, and ownsPlayer_ stays false so that the
  // destructor leaves it open.
  if (!player()) {
    engine::AudioPlayer::initInstance(engine::Director::getInstance()->getMainThreadQueue());
    ownsPlayer_ = true;
  }
  auto* store = engine::KeyValueStore::getInstance();
  // Going through the setters writes the value just read back to the store. With nothing stored
  // yet, both settings start as not muted.
  setEffectMute(store->getBoolForKey(KEY_EFFECT_MUTE, false));
  setBGMMute(store->getBoolForKey(KEY_BGM_MUTE, false));
}

// The lookup goes by path, so it reaches each playing instance of the sound, whichever call
// started it. An empty path means there is no music to retune.
void QXAudioEngine::setVolumeOfPlaying(const std::string& path, float volume) const {
  auto* audio = player();
  if (!audio || path.empty()) return;
  for (int id : audio->getPlayingAudioIds(path)) audio->setVolume(id, volume);
}

void QXAudioEngine::setEffectMute(bool mute) {
  effectMute_ = mute;
  auto* store = engine::KeyValueStore::getInstance();
  store->setBoolForKey(KEY_EFFECT_MUTE, mute);
  store->flush();
  for (const auto& path : effectPaths_) setVolumeOfPlaying(path, getVolume(effectMute_));
}

void QXAudioEngine::setBGMMute(bool mute) {
  bgmMute_ = mute;
  auto* store = engine::KeyValueStore::getInstance();
  store->setBoolForKey(KEY_BGM_MUTE, mute);
  store->flush();
  setVolumeOfPlaying(bgmPath_, getVolume(bgmMute_));
}

void QXAudioEngine::setMute(bool mute) {
  setEffectMute(mute);
  setBGMMute(mute);
}

float QXAudioEngine::getEffectVolume() { return getVolume(getInstance()->effectMute_); }

float QXAudioEngine::getBGMVolume() { return getVolume(getInstance()->bgmMute_); }

int QXAudioEngine::playEffect(const std::string& path, bool loop) {
  if (path.empty()) return INVALID_AUDIO_ID;
  auto* self = getInstance();
  auto& paths = self->effectPaths_;
  // Remembered even when this play fails, so that a mute change reaches its later plays too.
  if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
  auto* audio = player();
  return audio ? audio->play2d(path, loop, getVolume(self->effectMute_)) : INVALID_AUDIO_ID;
}

int QXAudioEngine::playBGM(const std::string& path, bool loop) {
  if (path.empty()) return INVALID_AUDIO_ID;
  auto* self = getInstance();
  auto* audio = player();
  // Remembering the path is not enough: a track that has ended has no playing id, so the same path
  // then starts again. When an id is found, the loop argument has no effect on the running track.
  if (path == self->bgmPath_ && audio) {
    auto playing = audio->getPlayingAudioIds(path);
    if (!playing.empty()) return playing.front();
  }
  if (!self->bgmPath_.empty()) {
    stop(self->bgmPath_);
    self->bgmPath_.clear();
  }
  self->bgmPath_ = path;
  return audio ? audio->play2d(path, loop, getVolume(self->bgmMute_)) : INVALID_AUDIO_ID;
}

void QXAudioEngine::stopBGM() {
  auto* self = getInstance();
  if (self->bgmPath_.empty()) return;
  stop(self->bgmPath_);
  // Forgetting the path turns later pauseBGM() and resumeBGM() calls into no-ops until playBGM()
  // sets a new one.
  self->bgmPath_.clear();
}

void QXAudioEngine::pauseBGM() {
  auto* self = getInstance();
  if (!self->bgmPath_.empty()) pause(self->bgmPath_);
}

void QXAudioEngine::resumeBGM() {
  auto* self = getInstance();
  if (!self->bgmPath_.empty()) resume(self->bgmPath_);
}

int QXAudioEngine::play2d(const std::string& path, bool loop, float volume) {
  auto* audio = player();
  if (path.empty() || !audio) return INVALID_AUDIO_ID;
  return audio->play2d(path, loop, volume);
}

void QXAudioEngine::stop(const std::string& path) {
  if (auto* audio = player())
    for (int id : audio->getPlayingAudioIds(path)) audio->stop(id);
}

void QXAudioEngine::pause(const std::string& path) {
  if (auto* audio = player())
    for (int id : audio->getPlayingAudioIds(path)) audio->pause(id);
}

void QXAudioEngine::resume(const std::string& path) {
  if (auto* audio = player())
    for (int id : audio->getPlayingAudioIds(path)) audio->resume(id);
}

// The flag is set even without a player and only feeds isPaused(); the play methods here do not
// consult it.
void QXAudioEngine::pauseAll() {
  getInstance()->paused_ = true;
  if (auto* audio = player()) audio->pauseAll();
}

void QXAudioEngine::resumeAll() {
  getInstance()->paused_ = false;
  if (auto* audio = player()) audio->resumeAll();
}

std::vector<int> QXAudioEngine::getAudioId(const std::string& path) {
  auto* audio = player();
  return audio ? audio->getPlayingAudioIds(path) : std::vector<int>{};
}

float QXAudioEngine::getDuration(int audioId) {
  auto* audio = player();
  return audio ? audio->getDuration(audioId) : engine::AudioPlayer::TIME_UNKNOWN;
}

// Without a player the id list is empty, so the result is 0 here, whereas the overload taking an
// id answers TIME_UNKNOWN.
float QXAudioEngine::getDuration(const std::string& path) {
  auto ids = getAudioId(path);
  return ids.empty() ? 0.f : getDuration(ids.front());
}

// Without a player the listener is dropped and will not be called.
void QXAudioEngine::setOnFinishedListener(int audioId, FinishedListener listener) {
  if (auto* audio = player()) audio->setFinishCallback(audioId, std::move(listener));
}
