#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class Mp3Stream;

// One playing music instance between its decoder and the mixer: a ring of decoded samples that
// a feeding thread tops up (fill) and the mixer's audio thread drains (mix). One filler and one
// mixer at a time, without locks between them: each side owns one end of the ring.
//
// So a music holds a fraction of a second of samples instead of its whole decoded length.
class StreamVoice : public std::enable_shared_from_this<StreamVoice> {
 public:
  StreamVoice(std::unique_ptr<Mp3Stream> stream, bool loop, int ringFrames);
  ~StreamVoice();

  // Feeding side: decodes into the free part of the ring, at most `maxFrames`. Returns whether
  // anything was decoded.
  bool fill(std::size_t maxFrames = SIZE_MAX);
  // Whether the ring has room for a fill worth doing (a quarter of it or more).
  bool wantsFill() const;

  // Audio thread: writes `frames` frames of 16-bit samples into `out`, silence where the ring
  // has nothing (the start of a stall, or past the end). Returns true once, on the call that
  // reaches the end of a stream that does not loop (or whose data broke off).
  bool mix(std::int16_t* out, int frames);

  // Frames handed to the mixer so far (a looping stream counts on across its turns).
  std::int64_t getMixedFrames() const { return mixed_.load(); }
  // Times the mixer found the ring empty before the end.
  std::int64_t getStalls() const { return stalls_.load(); }
  bool hasFailed() const { return failed_.load(); }
  // Bytes this voice holds for its samples (the ring; the decoder's own state aside).
  std::size_t getRingBytes() const { return ring_.size() * sizeof(std::int16_t); }

 private:
  std::unique_ptr<Mp3Stream> stream_;
  const bool loop_;
  const int channels_;
  const std::size_t capacity_;  // in frames
  std::vector<std::int16_t> ring_;
  // Frame counters that only grow; the ring index is the counter modulo the capacity. The
  // filler writes `written_`, the mixer `read_`.
  std::atomic<std::uint64_t> written_{0};
  std::atomic<std::uint64_t> read_{0};
  std::atomic<bool> decodedAll_{false};
  std::atomic<bool> failed_{false};
  bool endReported_ = false;  // audio thread
  std::atomic<std::int64_t> mixed_{0};
  std::atomic<std::int64_t> stalls_{0};
  // Only one filler at a time: the first fill before play and the feeder's later ones.
  std::mutex fillMutex_;
};

}  // namespace engine
