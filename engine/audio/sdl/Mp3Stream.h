#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct mpg123_handle_struct;

namespace engine {

// An MP3 file decoded a piece at a time into interleaved 16-bit samples at a fixed rate and
// channel count (a mono file is spread to both channels). Decoding is gapless: the encoder's
// delay and padding, which the LAME info frame records, are trimmed, so the data ends exactly
// where the music was composed to end and a loop restarts there without a gap or a click.
//
// Not thread-safe: one thread at a time reads a stream.
class Mp3Stream {
 public:
  // Null (with a log line) when the file cannot be opened, is not MP3, cannot be decoded at
  // that rate, or holds no audio.
  static std::unique_ptr<Mp3Stream> open(const std::string& fullPath, int rate, int channels);
  ~Mp3Stream();
  Mp3Stream(const Mp3Stream&) = delete;
  Mp3Stream& operator=(const Mp3Stream&) = delete;

  // Length of one turn in frames, from the info frame when the file has one (else estimated
  // from its size); 0 when unknown.
  std::int64_t getLengthFrames() const { return lengthFrames_; }
  double getSeconds() const;
  int getChannels() const { return channels_; }

  // Writes up to `frames` frames into `out`. Looping, the stream continues from its start when
  // it reaches its end. Returns the frames written: fewer only at the end of a stream that does
  // not loop, or when the data cannot be decoded any further (then hasFailed()).
  int read(std::int16_t* out, int frames, bool loop);
  bool hasEnded() const { return ended_; }
  bool hasFailed() const { return failed_; }

 private:
  Mp3Stream(mpg123_handle_struct* handle, std::string path, int rate, int channels);
  bool restart();

  mpg123_handle_struct* handle_;
  std::string path_;
  int rate_;
  int channels_;
  std::int64_t lengthFrames_ = 0;
  // Frames read since the last restart: a turn that gives nothing must not loop for ever.
  std::int64_t turnFrames_ = 0;
  bool ended_ = false;
  bool failed_ = false;
};

}  // namespace engine
