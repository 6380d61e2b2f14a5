#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioPlayer.h"

namespace engine {

class FileSystem;

// What every backend shares: audio ids, per-instance volume, state, loop flag and finish
// callback, the path index, and the hand-over of natural ends to the main thread. A backend
// only starts, stops, pauses and changes the volume of "voices" (its own handles, e.g. mixer
// channels) and says when one played to its end.
class AudioPlayerBase : public AudioPlayer {
 public:
  int play2d(const std::string& path, bool loop = false, float volume = 1.0f) override;
  void setVolume(int audioId, float volume) override;
  float getVolume(int audioId) const override;
  void pause(int audioId) override;
  void resume(int audioId) override;
  void stop(int audioId) override;
  void pauseAll() override;
  void resumeAll() override;
  void stopAll() override;
  float getDuration(int audioId) const override;
  using AudioPlayer::getDuration;
  AudioState getState(int audioId) const override;
  void setFinishCallback(int audioId, FinishCallback callback) override;
  std::vector<int> getPlayingAudioIds(const std::string& path) const override;
  void end() override;

 protected:
  // files: where relative paths resolve; null means FileSystem::getInstance().
  AudioPlayerBase(MainThreadQueue& queue, FileSystem* files);

  // ---- backend hooks, all called on the main thread ----
  // Starts a voice for a new instance. Returns the voice handle (>= 0) or -1 when the file
  // cannot be played. A sound so short that it ended already must still be reported through
  // postInstanceEnded.
  virtual int startVoice(int audioId, const std::string& path, bool loop, float volume) = 0;
  // The audio id is passed along so that a backend that reuses voices can tell whether the
  // voice still belongs to that instance (it may have ended and been reused meanwhile).
  virtual void stopVoice(int voice, int audioId) = 0;
  virtual void pauseVoice(int voice, int audioId) = 0;
  virtual void resumeVoice(int voice, int audioId) = 0;
  virtual void setVoiceVolume(int voice, int audioId, float volume) = 0;
  // Length of a file that is already decoded (every playing instance's file is).
  virtual float cachedDuration(const std::string& path) const = 0;
  // Last step of end(): release the device. Every instance has been stopped already.
  virtual void releaseDevice() = 0;

  // Any thread (the mixer's audio thread included): the instance played to its end. Its finish
  // callback runs on the main thread at the next run of the queue, unless it was stopped first.
  void postInstanceEnded(int audioId);
  // Any thread: runs `fn` on the main thread at the next run of the queue, unless this player
  // is gone by then.
  void postToMainThread(std::function<void()> fn);
  std::string resolvePath(const std::string& path) const;
  bool hasEnded() const { return ended_; }
  bool isLooping(int audioId) const;

 private:
  struct Instance {
    std::string path;
    bool loop = false;
    float volume = 1.f;
    AudioState state = AudioState::PLAYING;
    FinishCallback onFinish;
    int voice = -1;
  };
  int allocateId();
  void instanceEnded(int audioId);

  MainThreadQueue& queue_;
  FileSystem* files_;
  // Ordered by id, so oldest first (ids count up).
  std::map<int, Instance> instances_;
  int nextId_ = 0;
  bool ended_ = false;
  // Work posted to the main thread checks this before touching the player. It dies with the
  // player, after the backend's destructor has stopped every thread that copies the weak one.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
  std::weak_ptr<char> aliveWeak_ = alive_;
};

}  // namespace engine
