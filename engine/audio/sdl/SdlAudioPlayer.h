#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/AudioPlayerBase.h"

struct Mix_Chunk;

namespace engine {

// The audio device through SDL_mixer: each file is decoded once into a Mix_Chunk (WAV, MP3,
// OGG, ...) and every instance plays on a mixer channel of its own; channels are added as
// more sounds play at once. Preloads decode on a worker thread.
//
// SDL_mixer is one global mixer, so only one of these can be open at a time.
class SdlAudioPlayer : public AudioPlayerBase {
 public:
  // Null when the device cannot be opened (or another SdlAudioPlayer holds it).
  static std::unique_ptr<SdlAudioPlayer> create(MainThreadQueue& queue,
                                                FileSystem* files = nullptr);
  ~SdlAudioPlayer() override;

  float getDuration(const std::string& path) override;
  using AudioPlayerBase::getDuration;
  void preload(const std::string& path, PreloadCallback callback) override;
  void uncache(const std::string& path) override;
  void uncacheAll() override;

  // Mixer channels allocated so far.
  int getChannelCount() const { return channelCount_; }
  static constexpr int kMaxChannels = 256;

 protected:
  int startVoice(int audioId, const std::string& path, bool loop, float volume) override;
  void stopVoice(int voice, int audioId) override;
  void pauseVoice(int voice, int audioId) override;
  void resumeVoice(int voice, int audioId) override;
  void setVoiceVolume(int voice, int audioId, float volume) override;
  float cachedDuration(const std::string& path) const override;
  void releaseDevice() override;

 private:
  SdlAudioPlayer(MainThreadQueue& queue, FileSystem* files);
  bool open();
  // The decoded file, decoding it now if no preload did; null when it cannot be decoded.
  Mix_Chunk* chunkFor(const std::string& path);
  Mix_Chunk* decode(const std::string& fullPath);
  float durationOf(const Mix_Chunk* chunk) const;
  int findFreeChannel();
  bool ownsChannel(int channel, int audioId) const;
  void loaderLoop();
  void takeLoadedChunks();
  void finishPreload(const std::string& path, bool ok);
  static void onChannelFinished(int channel);

  bool open_ = false;
  int channelCount_ = 0;
  int frequency_ = 0;
  int outputChannels_ = 0;
  int bytesPerSample_ = 0;
  // The audio id each mixer channel plays, -1 when free. The mixer's audio thread clears an
  // entry when the channel ends; whoever clears it reports (or, for a stop, swallows) the end.
  std::array<std::atomic<int>, kMaxChannels> owners_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;

  // Preloading: the main thread queues paths, the loader decodes, the main thread adopts the
  // results. Decoding is serialised because the decoders share state inside SDL_mixer.
  std::mutex decodeMutex_;
  std::mutex loaderMutex_;
  std::condition_variable loaderWake_;
  std::deque<std::pair<std::string, std::string>> loadQueue_;  // (path, full path)
  std::vector<std::pair<std::string, Mix_Chunk*>> loaded_;
  bool loaderStop_ = false;
  std::thread loader_;
  std::unordered_map<std::string, std::vector<PreloadCallback>> waiting_;  // main thread
};

}  // namespace engine
