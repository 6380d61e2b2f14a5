#pragma once

#include <functional>
#include <string>
#include <vector>

// The one way the game plays sound: a single current background music (BGM) track, sound
// effects, and two mute settings that survive restarts. Muting works by volume: a muted sound
// still starts and plays silently, so unmuting mid-play brings it back where it is now.
//
// Sits on the engine's shared AudioPlayer. init() opens one (on the director's main-thread
// queue) when nobody installed it before, and the engine then belongs to this singleton until
// destroyInstance. Without any player every call is harmless: ids come back invalid, lists
// empty. Main thread only.
class QXAudioEngine {
 public:
  static constexpr const char* KEY_EFFECT_MUTE = "QUILLOX_EFFECT_MUTE";
  static constexpr const char* KEY_BGM_MUTE = "QUILLOX_BGM_MUTE";
  static constexpr int INVALID_AUDIO_ID = -1;

  using FinishedListener = std::function<void(int audioId, const std::string& path)>;

  static QXAudioEngine* getInstance();
  // Releases the singleton, and the engine's player when init() opened it.
  static void destroyInstance();

  // Applies the stored mute settings (effects first, then music). Once, at start.
  void init();

  virtual bool isEffectMute() const { return effectMute_; }
  virtual bool isBGMMute() const { return bgmMute_; }
  virtual bool isPaused() const { return paused_; }

  // Each setter stores its flag, flushes the store, and retunes what is playing right now.
  void setEffectMute(bool mute);
  void setBGMMute(bool mute);
  void setMute(bool mute);

  static float getVolume(bool mute) { return mute ? 0.f : 1.f; }
  static float getEffectVolume();
  static float getBGMVolume();

  static int playEffect(const std::string& path, bool loop = false);
  // Asking for the music that already plays keeps it going and returns its id.
  static int playBGM(const std::string& path, bool loop = true);
  static void stopBGM();
  static void pauseBGM();
  static void resumeBGM();

  // Plays outside the BGM / effect bookkeeping and ignores the mute settings.
  static int play2d(const std::string& path, bool loop, float volume);
  // Every instance of the path now playing.
  static void stop(const std::string& path);
  static void pause(const std::string& path);
  static void resume(const std::string& path);
  static void pauseAll();
  static void resumeAll();

  static std::vector<int> getAudioId(const std::string& path);
  static float getDuration(int audioId);
  // Of the first playing instance of the path; 0 when none plays.
  static float getDuration(const std::string& path);
  static void setOnFinishedListener(int audioId, FinishedListener listener);

  // Every distinct effect played so far, in order of first play.
  const std::vector<std::string>& getEffectPaths() const { return effectPaths_; }
  // The current music; empty when none.
  const std::string& getBGMPath() const { return bgmPath_; }

 protected:
  QXAudioEngine() = default;
  virtual ~QXAudioEngine();

 private:
  void setVolumeOfPlaying(const std::string& path, float volume) const;

  bool effectMute_ = false;
  bool bgmMute_ = false;
  bool paused_ = false;
  std::vector<std::string> effectPaths_;
  std::string bgmPath_;
  // init() opened the engine's player, so destroying this singleton closes it again.
  bool ownsPlayer_ = false;
};
