/*
 * Plays sounds on SDL_mixer channels in two ways: most files are decoded whole into chunks cached
 * by path, while long enough MP3s are streamed through an effect on a channel that loops silence.
 * The audio id stored per channel in owners_ ties the threads together: whoever swaps it for -1
 * has claimed the end of that instance, so it is reported or suppressed exactly once. Caches,
 * stream slots and preload callbacks belong to the main thread; the loader and mixer threads hand
 * their news over through postToMainThread.
 */
#include "engine/audio/sdl/SdlAudioPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/audio/sdl/Mp3Stream.h"
#include "engine/audio/sdl/StreamVoice.h"
#include "engine/base/Logger.h"

namespace engine {

namespace {

void debugLog(const std::string& message) { Logger::warning("audio", message); }

// The mixer reports channel ends to a plain function; this is the player it belongs to.
std::atomic<SdlAudioPlayer*> gActive{nullptr};

// The starting count; findFreeChannel doubles it when every channel is busy, up to kMaxChannels.
constexpr int kInitialChannels = 16;
// The rate asked for; later arithmetic uses frequency_, which open() reads back from the mixer.
constexpr int kOutputRate = 44100;
// About 23 ms at 44.1 kHz: short enough for taps to sound at once.
constexpr int kChunkFrames = 1024;

// A music's ring: some 0.74 s at 44.1 kHz, refilled by the streamer a quarter at a time.
constexpr int kStreamRingFrames = 32768;
// Decoded on the calling thread before the channel starts, so the first mix finds samples.
constexpr std::size_t kStreamFirstFill = 4096;
// The silent loop a streaming channel plays, which the channel effect overwrites.
constexpr int kSilenceFrames = 4096;

// Ignores case, so "Song.MP3" matches. The cast to unsigned char is needed because std::tolower is
// undefined for negative char values.
bool endsWithMp3(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".mp3";
}

// Maps [0, 1] to the mixer's 0 to 128, rounding to the nearest step: 0.5 gives 64 and 0.3 gives
// 38.
int mixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlAudioPlayer> SdlAudioPlayer::create(MainThreadQueue& queue, FileSystem* files) {
  std::unique_ptr<SdlAudioPlayer> player(new SdlAudioPlayer(queue, files));
  SdlAudioPlayer* expected = nullptr;
  // The mixer and its callbacks are global to the process, so one player at a time may claim them.
  // A player that loses here was never opened, so its destructor leaves the holder's mixer alone.
  if (!gActive.compare_exchange_strong(expected, player.get())) {
    debugLog("another player holds the mixer");
    return nullptr;
  }
  if (!player->open()) {
    gActive = nullptr;
    return nullptr;
  }
  return player;
}

SdlAudioPlayer::SdlAudioPlayer(MainThreadQueue& queue, FileSystem* files)
    : AudioPlayerBase(queue, files) {
  // -1 marks a channel without an owner; 0 would not do, as it is a valid audio id.
  for (auto& owner : owners_) owner.store(-1);
}

SdlAudioPlayer::~SdlAudioPlayer() {
  if (open_) end();
}

// Each failing step undoes the ones before it, so a failed open leaves nothing initialised. A
// missing decoder is only logged, since other formats can still play.
bool SdlAudioPlayer::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    debugLog(std::string("no audio device: ") + SDL_GetError());
    return false;
  }
  int decoders = Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (!(decoders & MIX_INIT_MP3)) debugLog("MP3 decoding is not available");
  if (!(decoders & MIX_INIT_OGG)) debugLog("OGG decoding is not available");
  if (Mix_OpenAudio(kOutputRate, MIX_DEFAULT_FORMAT, 2, kChunkFrames) != 0) {
    debugLog(std::string("cannot open the mixer: ") + Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Uint16 format = 0;
  // Asks for the format in use, from which durations, frame sizes and the choice to stream are
  // worked out. For 16-bit stereo the silent buffer below takes 4096 * 2 * 2 = 16384 bytes.
  Mix_QuerySpec(&frequency_, &format, &outputChannels_);
  bytesPerSample_ = SDL_AUDIO_BITSIZE(format) / 8;
  format_ = format;
  silenceBytes_.assign(static_cast<std::size_t>(kSilenceFrames) * outputChannels_ * bytesPerSample_,
                       0);
  // The chunk points into silenceBytes_ without copying, so that vector must stay unchanged for as
  // long as the chunk exists.
  silence_ = Mix_QuickLoad_RAW(silenceBytes_.data(), static_cast<Uint32>(silenceBytes_.size()));
  channelCount_ = Mix_AllocateChannels(kInitialChannels);
  Mix_ChannelFinished(&SdlAudioPlayer::onChannelFinished);
  open_ = true;
  return true;
}

void SdlAudioPlayer::releaseDevice() {
  {
    // The loader goes first, since it can still add chunks to loaded_. After the join, results
    // that no one picked up are freed here, and pending preload callbacks are dropped without
    // being called.
    std::lock_guard<std::mutex> lock(loaderMutex_);
    loaderStop_ = true;
  }
  loaderWake_.notify_all();
  if (loader_.joinable()) loader_.join();
  for (auto& [path, chunk] : loaded_)
    if (chunk) Mix_FreeChunk(chunk);
  loaded_.clear();
  waiting_.clear();
  if (!open_) return;
  Mix_ChannelFinished(nullptr);
  // Halting removes the channel effects: the mixer lets go of every stream here.
  Mix_HaltChannel(-1);
  // Joins the feeding thread before the last references to the voices are let go.
  streamer_.stop();
  for (auto& voice : streams_) voice.reset();
  streamSeconds_.clear();
  // Freed only after the halt, when no channel is reading a chunk any more.
  for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
  chunks_.clear();
  if (silence_) Mix_FreeChunk(silence_);
  silence_ = nullptr;
  // Closing joins the mixer's audio thread: no channel callback runs after this.
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
  gActive = nullptr;
}

// Runs on the mixer's thread, or on the main thread inside a halt, so it only touches atomics and
// posts. A channel already claimed by stopVoice or mixStream reads -1 here and reports nothing.
void SdlAudioPlayer::onChannelFinished(int channel) {
  SdlAudioPlayer* self = gActive.load();
  if (!self || channel < 0 || channel >= kMaxChannels) return;
  int audioId = self->owners_[channel].exchange(-1);
  if (audioId >= 0) self->postInstanceEnded(audioId);
}

// ---- decoding -------------------------------------------------------------------------------

Mix_Chunk* SdlAudioPlayer::decode(const std::string& fullPath) {
  // The main thread (first play) and the loader thread (preload) can both arrive here; the lock
  // lets one decode run at a time. The caller owns the chunk returned.
  std::lock_guard<std::mutex> lock(decodeMutex_);
  Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
  if (!chunk) debugLog("cannot decode " + fullPath + ": " + Mix_GetError());
  return chunk;
}

// Returns a cached chunk or decodes on the calling thread, which blocks until the whole file is
// read. The cache keeps ownership. Failures are not cached, so a later call tries again.
Mix_Chunk* SdlAudioPlayer::chunkFor(const std::string& path) {
  if (!open_) return nullptr;
  auto it = chunks_.find(path);
  if (it != chunks_.end()) return it->second;
  std::string full = resolvePath(path);
  if (full.empty()) {
    debugLog("no such sound: " + path);
    return nullptr;
  }
  Mix_Chunk* chunk = decode(full);
  if (chunk) chunks_.emplace(path, chunk);
  return chunk;
}

// Bytes divided by bytes per second: at 44100 Hz, stereo, 16-bit, that is 176400, so a chunk of
// 88200 bytes lasts 0.5 s.
float SdlAudioPlayer::durationOf(const Mix_Chunk* chunk) const {
  int bytesPerSecond = frequency_ * outputChannels_ * bytesPerSample_;
  if (!chunk || bytesPerSecond <= 0) return TIME_UNKNOWN;
  return static_cast<float>(static_cast<double>(chunk->alen) / bytesPerSecond);
}

// For a file that is not streamed this decodes it and leaves it in the cache, so the next play
// starts from there.
float SdlAudioPlayer::getDuration(const std::string& path) {
  if (isStreamed(path)) return static_cast<float>(streamSeconds(path));
  return durationOf(chunkFor(path));
}

float SdlAudioPlayer::cachedDuration(const std::string& path) const {
  auto streamed = streamSeconds_.find(path);
  // Entries below the limit, including the -1 of files that cannot be streamed, fall through to
  // the decoded chunks.
  if (streamed != streamSeconds_.end() && streamed->second >= streamMinSeconds_)
    return static_cast<float>(streamed->second);
  auto it = chunks_.find(path);
  return it == chunks_.end() ? TIME_UNKNOWN : durationOf(it->second);
}

// ---- channels -------------------------------------------------------------------------------

int SdlAudioPlayer::findFreeChannel() {
  // Both tests are needed: a music that has ended gives up its owner at once, but its channel
  // keeps looping silence until the main thread halts it.
  for (int c = 0; c < channelCount_; ++c)
    if (owners_[c].load() == -1 && !Mix_Playing(c)) return c;
  if (channelCount_ >= kMaxChannels) {
    debugLog("all mixer channels are busy");
    return -1;
  }
  // The old count is the index of the first new channel: growing from 16 to 32 returns 16. If the
  // mixer grants no more, the result is -1.
  int first = channelCount_;
  channelCount_ = Mix_AllocateChannels(std::min(kMaxChannels, channelCount_ * 2));
  return first < channelCount_ ? first : -1;
}

// False once the instance has ended, even if its channel now plays something else. Channels get
// new owners on the main thread only, so after a true result the caller's next mixer call cannot
// hit another instance's sound.
bool SdlAudioPlayer::ownsChannel(int channel, int audioId) const {
  return channel >= 0 && channel < kMaxChannels && owners_[channel].load() == audioId;
}

int SdlAudioPlayer::startVoice(int audioId, const std::string& path, bool loop, float volume) {
  if (isStreamed(path)) return startStream(audioId, path, loop, volume);
  Mix_Chunk* chunk = chunkFor(path);
  if (!chunk) return -1;
  int channel = findFreeChannel();
  if (channel < 0) return -1;
  Mix_Volume(channel, mixVolume(volume));
  // Stored before the channel starts, because the mixer's thread may finish a very short sound
  // before Mix_PlayChannel returns, and its end report looks the id up here.
  owners_[channel].store(audioId);
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    owners_[channel].store(-1);
    debugLog(std::string("cannot play ") + path + ": " + Mix_GetError());
    return -1;
  }
  // A sound that already ended before its owner was recorded was not reported by the mixer.
  if (!Mix_Playing(channel)) {
    // The mixer's callback may be claiming the same end at this moment; the exchange lets only one
    // of the two report it.
    int expected = audioId;
    if (owners_[channel].compare_exchange_strong(expected, -1)) postInstanceEnded(audioId);
  }
  return channel;
}

void SdlAudioPlayer::stopVoice(int channel, int audioId) {
  if (channel < 0 || channel >= kMaxChannels) return;
  // Claiming the channel first makes the mixer's end report (which the halt triggers) a no-op.
  int expected = audioId;
  if (owners_[channel].compare_exchange_strong(expected, -1)) {
    // A stream also has to be taken from the streamer and its slot emptied, which a plain halt
    // would not do.
    if (streams_[channel] && streamIds_[channel] == audioId)
      releaseStream(channel);
    else
      Mix_HaltChannel(channel);
  }
}

void SdlAudioPlayer::pauseVoice(int channel, int audioId) {
  if (ownsChannel(channel, audioId)) Mix_Pause(channel);
}

void SdlAudioPlayer::resumeVoice(int channel, int audioId) {
  if (ownsChannel(channel, audioId)) Mix_Resume(channel);
}

void SdlAudioPlayer::setVoiceVolume(int channel, int audioId, float volume) {
  if (ownsChannel(channel, audioId)) Mix_Volume(channel, mixVolume(volume));
}

// ---- cache ----------------------------------------------------------------------------------

void SdlAudioPlayer::uncache(const std::string& path) {
  // Stopped first, so that no channel is still reading the chunk when it is freed. The ids are a
  // copy, so stop() may erase instances during the loop.
  for (int id : getPlayingAudioIds(path)) stop(id);
  // The remembered length goes too, so the next use opens the file again and decides anew whether
  // to stream it.
  streamSeconds_.erase(path);
  auto it = chunks_.find(path);
  if (it == chunks_.end()) return;
  Mix_FreeChunk(it->second);
  chunks_.erase(it);
}

void SdlAudioPlayer::uncacheAll() {
  stopAll();
  streamSeconds_.clear();
  for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
  chunks_.clear();
}

void SdlAudioPlayer::preload(const std::string& path, PreloadCallback callback) {
  // Music is only opened (its first frames read): it decodes as it plays.
  if (hasEnded() || !open_ || chunks_.count(path) || isStreamed(path)) {
    bool ok = open_ && !hasEnded();
    if (callback) postToMainThread([callback = std::move(callback), ok] { callback(ok); });
    return;
  }
  // The first request for a path starts the load, and later ones only add their callback. Empty
  // callbacks are stored as well, because the count tells whether a load is under way.
  auto& callbacks = waiting_[path];
  callbacks.push_back(std::move(callback));
  if (callbacks.size() > 1) return;  // already on its way

  std::string full = resolvePath(path);
  if (full.empty()) {
    debugLog("no such sound: " + path);
    // A missing file is answered through the queue too, so the callback never runs inside
    // preload().
    postToMainThread([this, path] { finishPreload(path, false); });
    return;
  }
  {
    std::lock_guard<std::mutex> lock(loaderMutex_);
    loadQueue_.emplace_back(path, std::move(full));
  }
  // The thread starts with the first file to load and then waits for more until releaseDevice
  // stops it.
  if (!loader_.joinable()) loader_ = std::thread([this] { loaderLoop(); });
  loaderWake_.notify_one();
}

void SdlAudioPlayer::loaderLoop() {
  for (;;) {
    std::pair<std::string, std::string> job;
    {
      std::unique_lock<std::mutex> lock(loaderMutex_);
      // The condition is tested under the lock before sleeping, so a job queued before the thread
      // gets here is not missed.
      loaderWake_.wait(lock, [this] { return loaderStop_ || !loadQueue_.empty(); });
      if (loaderStop_) return;
      job = std::move(loadQueue_.front());
      loadQueue_.pop_front();
    }
    // Decoded without holding loaderMutex_, so the main thread can queue more files meanwhile.
    Mix_Chunk* chunk = decode(job.second);
    {
      std::lock_guard<std::mutex> lock(loaderMutex_);
      // The player is shutting down and the main thread may be waiting in join, so the chunk is
      // freed here instead of being handed over.
      if (loaderStop_) {
        if (chunk) Mix_FreeChunk(chunk);
        return;
      }
      // A null chunk is passed on as well: it is how the main thread learns that decoding failed.
      loaded_.emplace_back(std::move(job.first), chunk);
    }
    postToMainThread([this] { takeLoadedChunks(); });
  }
}

void SdlAudioPlayer::takeLoadedChunks() {
  std::vector<std::pair<std::string, Mix_Chunk*>> batch;
  {
    std::lock_guard<std::mutex> lock(loaderMutex_);
    // Takes all that is ready and lets the lock go before any callback runs, so a callback may
    // call preload() without a deadlock. Since one run can take several results, a later posted
    // run may find nothing.
    batch.swap(loaded_);
  }
  for (auto& [path, chunk] : batch) {
    bool ok = chunk != nullptr;
    if (chunk && !chunks_.emplace(path, chunk).second) Mix_FreeChunk(chunk);  // a play won
    // The load failed, but a play in the meantime may have decoded the file, and then it can be
    // played after all.
    if (!chunk) ok = chunks_.count(path) > 0;
    finishPreload(path, ok);
  }
}

void SdlAudioPlayer::finishPreload(const std::string& path, bool ok) {
  auto it = waiting_.find(path);
  if (it == waiting_.end()) return;
  // Moved out and erased before the calls, so a callback that preloads the same path again starts
  // a new entry instead of changing the list being walked.
  auto callbacks = std::move(it->second);
  waiting_.erase(it);
  for (auto& callback : callbacks)
    if (callback) callback(ok);
}

// ---- streaming ------------------------------------------------------------------------------

double SdlAudioPlayer::streamSeconds(const std::string& path) {
  // Each path is probed once and the answer kept, also the -1 for a file that cannot be streamed,
  // until uncache or uncacheAll forgets it. Without this, every play of a short MP3 would open the
  // file again just to measure it.
  auto it = streamSeconds_.find(path);
  if (it != streamSeconds_.end()) return it->second;
  double seconds = -1.0;
  // The rings hold the mixer's own samples, so only a 16-bit mixer streams.
  if (open_ && format_ == AUDIO_S16SYS && endsWithMp3(path)) {
    const std::string full = resolvePath(path);
    if (!full.empty())
      if (auto stream = Mp3Stream::open(full, frequency_, outputChannels_))
        seconds = stream->getSeconds();
  }
  streamSeconds_.emplace(path, seconds);
  return seconds;
}

// The one test that chooses between streaming and decoding whole; playing, preloading and
// measuring all ask it, so they agree on a path.
bool SdlAudioPlayer::isStreamed(const std::string& path) {
  return streamSeconds(path) >= streamMinSeconds_;
}

// Each instance opens its own decoder, so two plays of the same music keep separate positions. The
// steps run from file to channel, and a failure undoes what was set up before it.
int SdlAudioPlayer::startStream(int audioId, const std::string& path, bool loop, float volume) {
  const std::string full = resolvePath(path);
  auto stream = full.empty() ? nullptr : Mp3Stream::open(full, frequency_, outputChannels_);
  if (!stream || !silence_) {
    debugLog("cannot play " + path);
    return -1;
  }
  auto voice = std::make_shared<StreamVoice>(std::move(stream), loop, kStreamRingFrames);
  voice->fill(kStreamFirstFill);
  if (voice->hasFailed()) {
    debugLog("cannot play " + path + ": its data is damaged");
    return -1;
  }
  int channel = findFreeChannel();
  if (channel < 0) return -1;
  Mix_Volume(channel, mixVolume(volume));
  owners_[channel].store(audioId);
  // Registered before the channel starts, so its very first samples are the music's.
  if (!Mix_RegisterEffect(channel, &SdlAudioPlayer::mixStream, nullptr, voice.get())) {
    owners_[channel].store(-1);
    debugLog(std::string("cannot stream ") + path + ": " + Mix_GetError());
    return -1;
  }
  // The effect holds only a raw pointer, so this slot must keep the voice alive for as long as the
  // effect is registered.
  streams_[channel] = voice;
  streamIds_[channel] = audioId;
  // -1 loops the silence without end; the length of the music is decided by the voice, not by this
  // chunk.
  if (Mix_PlayChannel(channel, silence_, -1) < 0) {
    Mix_UnregisterAllEffects(channel);
    streams_[channel].reset();
    owners_[channel].store(-1);
    debugLog(std::string("cannot play ") + path + ": " + Mix_GetError());
    return -1;
  }
  // Handed over last, so the failure paths above need not take it back; the first fill covers the
  // time until the streamer gets to it.
  streamer_.add(std::move(voice));
  return channel;
}

void SdlAudioPlayer::releaseStream(int channel) {
  // The local reference keeps the voice alive through the halt, during which the mixer may still
  // be reading it.
  std::shared_ptr<StreamVoice> voice = std::move(streams_[channel]);
  streams_[channel].reset();
  // Returns with the effect removed: the mixer no longer reads the voice.
  Mix_HaltChannel(channel);
  if (voice) streamer_.remove(voice.get());
}

void SdlAudioPlayer::mixStream(int channel, void* samples, int bytes, void* data) {
  auto* voice = static_cast<StreamVoice*>(data);
  SdlAudioPlayer* self = gActive.load();
  if (!self || channel < 0 || channel >= kMaxChannels) return;
  // In stereo a frame is 2 * 2 = 4 bytes, so a buffer of 4096 bytes asks the voice for 1024
  // frames.
  const int frameBytes = self->outputChannels_ * static_cast<int>(sizeof(std::int16_t));
  if (!voice->mix(static_cast<std::int16_t*>(samples), bytes / frameBytes)) return;
  // The end of a music that does not loop (or whose data broke off): reported as any end, and
  // its channel, which would play silence for ever, halted on the main thread.
  const int audioId = self->owners_[channel].exchange(-1);
  if (audioId >= 0) self->postInstanceEnded(audioId);
  // Weak, so the queued work does not prolong the voice's life. If the instance is stopped first,
  // the slot is empty or holds another voice by then, and the comparison keeps that one from being
  // halted.
  std::weak_ptr<StreamVoice> ended = voice->weak_from_this();
  self->postToMainThread([self, channel, ended] {
    auto held = ended.lock();
    if (held && self->streams_[channel] == held) self->releaseStream(channel);
  });
}

// An ended music still counts until the main thread has released its channel.
std::size_t SdlAudioPlayer::getStreamCount() const {
  std::size_t count = 0;
  for (const auto& voice : streams_)
    if (voice) ++count;
  return count;
}

// Looks the id up in the stream slots; -1 when the instance is not streamed or its stream has been
// released.
std::int64_t SdlAudioPlayer::getStreamedFrames(int audioId) const {
  for (int c = 0; c < kMaxChannels; ++c)
    if (streams_[c] && streamIds_[c] == audioId) return streams_[c]->getMixedFrames();
  return -1;
}

std::size_t SdlAudioPlayer::getDecodedBytes() const {
  std::size_t bytes = 0;
  // Null chunks are never put into this cache, so no check is needed. Each stream adds only its
  // ring, however long the music is.
  for (const auto& [path, chunk] : chunks_) bytes += chunk->alen;
  for (const auto& voice : streams_)
    if (voice) bytes += voice->getRingBytes();
  return bytes;
}

}  // namespace engine
