/*
 * Carries decoded 16-bit samples from a decoder to the mixer through a ring. Filling publishes
 * frames by advancing one counter, mixing frees space by advancing the other, and their difference
 * is what waits to be played. The finished flag is set after the last frames are counted, so
 * mixing can tell the end from a stall.
 */
#include "engine/audio/sdl/StreamVoice.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/sdl/Mp3Stream.h"

namespace engine {

// The stream must not be null: its channel count sizes the ring. Members initialise in declaration
// order, so both factors are ready before the ring.
StreamVoice::StreamVoice(std::unique_ptr<Mp3Stream> stream, bool loop, int ringFrames)
    : stream_(std::move(stream)),
      loop_(loop),
      channels_(stream_->getChannels()),
      capacity_(static_cast<std::size_t>(std::max(ringFrames, 256))),
      ring_(capacity_ * static_cast<std::size_t>(channels_)) {}

StreamVoice::~StreamVoice() = default;

bool StreamVoice::wantsFill() const {
  if (decodedAll_.load(std::memory_order_acquire)) return false;
  // With a capacity of 256, 192 waiting frames leave 64 free and ask for a fill; 193 do not.
  const std::uint64_t used =
      written_.load(std::memory_order_relaxed) - read_.load(std::memory_order_acquire);
  return capacity_ - used >= capacity_ / 4;
}

bool StreamVoice::fill(std::size_t maxFrames) {
  std::lock_guard<std::mutex> lock(fillMutex_);
  if (decodedAll_.load(std::memory_order_relaxed)) return false;
  bool decoded = false;
  std::size_t budget = maxFrames;
  while (budget > 0) {
    const std::uint64_t written = written_.load(std::memory_order_relaxed);
    const std::uint64_t free = std::min<std::uint64_t>(
        budget, capacity_ - (written - read_.load(std::memory_order_acquire)));
    if (free == 0) break;
    // Up to the end of the ring; the next turn of the loop wraps to its start.
    const std::size_t at = static_cast<std::size_t>(written % capacity_);
    // With capacity 256, written at 250 and 20 frames free, this turn asks for 6 at index 250 and
    // the next for 14 at index 0.
    const std::size_t span = std::min<std::size_t>(free, capacity_ - at);
    const int got = stream_->read(&ring_[at * static_cast<std::size_t>(channels_)],
                                  static_cast<int>(span), loop_);
    if (got > 0) {
      // Released only once the samples are in place, so the mixer never counts frames it cannot
      // read yet.
      written_.store(written + static_cast<std::uint64_t>(got), std::memory_order_release);
      budget -= static_cast<std::size_t>(got);
      decoded = true;
    }
    if (static_cast<std::size_t>(got) < span) {
      if (stream_->hasFailed()) failed_.store(true, std::memory_order_relaxed);
      decodedAll_.store(true, std::memory_order_release);
      break;
    }
  }
  return decoded;
}

bool StreamVoice::mix(std::int16_t* out, int frames) {
  if (frames <= 0) return false;
  const std::size_t wanted = static_cast<std::size_t>(frames);
  // Read before the count: whatever the count includes is in the ring.
  const bool decodedAll = decodedAll_.load(std::memory_order_acquire);
  const std::uint64_t read = read_.load(std::memory_order_relaxed);
  const std::uint64_t available = written_.load(std::memory_order_acquire) - read;
  const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(available, wanted));
  const std::size_t ch = static_cast<std::size_t>(channels_);
  std::size_t done = 0;
  while (done < take) {
    const std::size_t at = static_cast<std::size_t>((read + done) % capacity_);
    const std::size_t span = std::min(take - done, capacity_ - at);
    std::memcpy(out + done * ch, &ring_[at * ch], span * ch * sizeof(std::int16_t));
    done += span;
  }
  if (take < wanted) std::memset(out + take * ch, 0, (wanted - take) * ch * sizeof(std::int16_t));
  // Released after the copy, or the filler could overwrite frames still being read.
  read_.store(read + take, std::memory_order_release);
  mixed_.fetch_add(static_cast<std::int64_t>(take), std::memory_order_relaxed);
  // When the last frames fill the buffer exactly, the end is reported by the next call, which
  // finds none.
  if (take == wanted) return false;
  if (!decodedAll) {
    stalls_.fetch_add(1, std::memory_order_relaxed);
    return false;
  }
  if (endReported_) return false;
  endReported_ = true;
  return true;
}

}  // namespace engine
