#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class MainThreadQueue;

enum class AudioState { ERROR = -1, INITIALIZING, PLAYING, PAUSED };

// Plays sound files by path. Every playing instance gets an integer audio id, by which it is
// changed, paused, resumed and stopped; an instance that ends or is stopped is forgotten, and
// its id then reads as ERROR / TIME_UNKNOWN. Ids are unique among live instances and are not
// handed out again soon after (they count up).
//
// Paths are resource names resolved through the FileSystem's search paths, or absolute paths.
// Main thread only; finish and preload callbacks run on the main thread, through the
// MainThreadQueue the player was built with, never from inside the call that caused them.
class AudioPlayer {
 public:
  static constexpr int INVALID_AUDIO_ID = -1;
  static constexpr float TIME_UNKNOWN = -1.0f;
  // (audio id, path as given to play2d)
  using FinishCallback = std::function<void(int audioId, const std::string& path)>;
  using PreloadCallback = std::function<void(bool ok)>;

  // The real device (SDL_mixer) when it opens, otherwise a player that plays nothing.
  static std::unique_ptr<AudioPlayer> create(MainThreadQueue& queue);

  // The player the game shares; null until initInstance or setInstance.
  static AudioPlayer* getInstance();
  static AudioPlayer* initInstance(MainThreadQueue& queue);
  static void setInstance(std::unique_ptr<AudioPlayer> player);
  static void destroyInstance();

  virtual ~AudioPlayer() = default;

  // Starts the file; volume is clamped to [0, 1]. INVALID_AUDIO_ID when the file is missing or
  // cannot be decoded, or nothing more can play at once.
  virtual int play2d(const std::string& path, bool loop = false, float volume = 1.0f) = 0;
  virtual void setVolume(int audioId, float volume) = 0;
  // The volume last set; 0 for an unknown id.
  virtual float getVolume(int audioId) const = 0;
  virtual void pause(int audioId) = 0;
  virtual void resume(int audioId) = 0;
  // Ends the instance at once; its finish callback is not called.
  virtual void stop(int audioId) = 0;
  virtual void pauseAll() = 0;
  // Resumes every paused instance, also those paused one by one.
  virtual void resumeAll() = 0;
  virtual void stopAll() = 0;
  // Length of the instance's file in seconds; TIME_UNKNOWN for an unknown id.
  virtual float getDuration(int audioId) const = 0;
  // Length of a file in seconds (decoding it if needed); TIME_UNKNOWN when it cannot be read.
  virtual float getDuration(const std::string& path) = 0;
  virtual AudioState getState(int audioId) const = 0;
  // Called once when a non-looping instance plays to its end (not when stopped).
  virtual void setFinishCallback(int audioId, FinishCallback callback) = 0;
  // Ids of the instances of this path that are playing or paused, oldest first.
  virtual std::vector<int> getPlayingAudioIds(const std::string& path) const = 0;
  // Decodes the file ahead of its first play; the callback says whether it can be played.
  virtual void preload(const std::string& path, PreloadCallback callback) = 0;
  // Stops the instances of the path and drops its decoded data.
  virtual void uncache(const std::string& path) = 0;
  virtual void uncacheAll() = 0;
  // Stops everything and releases the device; afterwards nothing plays.
  virtual void end() = 0;
};

}  // namespace engine
