#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/AudioPlayerBase.h"
#include "engine/audio/sdl/MusicStreamer.h"

struct Mix_Chunk;

namespace engine {

class StreamVoice;

// The audio device through SDL_mixer. Every instance plays on a mixer channel of its own;
// channels are added as more sounds play at once.
//
// Effects (and any file that is not long MP3) are decoded once, whole, into a Mix_Chunk (WAV,
// MP3, OGG, ...); preloads decode them on a worker thread. Music, an MP3 file of at least the
// streaming threshold, is never decoded whole: each instance decodes as it plays into a short
// ring that a streaming thread keeps filled, and the mixer's audio thread copies from the ring
// into a channel that otherwise plays a silent loop. Volume, pause and stop work on that
// channel as on any other. A looping music continues from its first sample after its last one,
// gaplessly (the encoder's delay and padding are trimmed).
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

  // MP3 files at least this long are streamed (checked when a file is first played, preloaded
  // or measured; set it before that).
  static constexpr double kStreamMinSeconds = 10.0;
  void setStreamingThreshold(double seconds) { streamMinSeconds_ = seconds; }
  // Music instances streaming now.
  std::size_t getStreamCount() const;
  // Frames a streaming instance has handed to the mixer so far; -1 when the id streams not.
  std::int64_t getStreamedFrames(int audioId) const;
  // Bytes of decoded samples held: the whole-decoded sounds and the streams' rings.
  std::size_t getDecodedBytes() const;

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

  // ---- streaming ----
  // Seconds of the file when it is MP3 that can be streamed, else a negative number; probed once
  // per path.
  double streamSeconds(const std::string& path);
  bool isStreamed(const std::string& path);
  int startStream(int audioId, const std::string& path, bool loop, float volume);
  // Main thread: halts the channel of a stream (so the mixer lets go of it) and frees it.
  void releaseStream(int channel);
  static void mixStream(int channel, void* samples, int bytes, void* voice);

  bool open_ = false;
  int channelCount_ = 0;
  int frequency_ = 0;
  int outputChannels_ = 0;
  int bytesPerSample_ = 0;
  std::uint16_t format_ = 0;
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

  // Streaming, main thread except where the mixer reads its voice through the channel effect.
  double streamMinSeconds_ = kStreamMinSeconds;
  std::unordered_map<std::string, double> streamSeconds_;
  std::array<std::shared_ptr<StreamVoice>, kMaxChannels> streams_;
  std::array<int, kMaxChannels> streamIds_{};
  std::vector<std::uint8_t> silenceBytes_;
  Mix_Chunk* silence_ = nullptr;
  // Declared last: destroyed (its thread joined) before the voices it fills.
  MusicStreamer streamer_;
};

}  // namespace engine
