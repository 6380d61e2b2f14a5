/*
 * Wraps a libmpg123 handle that is pinned to one output format and read in pieces. open() sets the
 * format, opens the file and checks what the decoder will deliver before a stream is handed out.
 * read() then pulls samples until the request is met, seeking back to the start at each end when
 * looping. Ending and failing are both final: later reads return 0.
 */
#include "engine/audio/sdl/Mp3Stream.h"

#include <mpg123.h>

#include <cstdio>
#include <utility>

#include "engine/base/Logger.h"

namespace engine {

namespace {

// `detail` may be null; the colon before it is then left out too.
void logProblem(const std::string& path, const char* what, const char* detail) {
  Logger::warning("audio", "cannot stream " + path + ": " + what + (detail ? ": " : "") +
                               (detail ? detail : ""));
}

}  // namespace

std::unique_ptr<Mp3Stream> Mp3Stream::open(const std::string& fullPath, int rate, int channels) {
  if (rate <= 0 || (channels != 1 && channels != 2)) return nullptr;
  int error = MPG123_OK;
  mpg123_handle* handle = mpg123_new(nullptr, &error);
  if (!handle) {
    logProblem(fullPath, "no decoder", mpg123_plain_strerror(error));
    return nullptr;
  }
  // Only the mixer's own format may come out, so nothing needs converting on the audio thread.
  // Gapless decoding is libmpg123's default; the flag is set anyway, since the loops rely on it.
  mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
  // Clearing the format table first leaves the entry added next as the only output the decoder may
  // choose.
  mpg123_format_none(handle);
  if (mpg123_format(handle, rate, channels == 2 ? MPG123_STEREO : MPG123_MONO,
                    MPG123_ENC_SIGNED_16) != MPG123_OK) {
    logProblem(fullPath, "unsupported output format", mpg123_strerror(handle));
    mpg123_delete(handle);
    return nullptr;
  }
  if (mpg123_open(handle, fullPath.c_str()) != MPG123_OK) {
    logProblem(fullPath, "cannot open", mpg123_strerror(handle));
    mpg123_delete(handle);
    return nullptr;
  }
  long fileRate = 0;
  int fileChannels = 0, encoding = 0;
  // Asking for the format makes the decoder read up to the first frame, so a file without MPEG
  // audio is turned away here and not at the first read.
  if (mpg123_getformat(handle, &fileRate, &fileChannels, &encoding) != MPG123_OK ||
      fileRate != rate || fileChannels != (channels == 2 ? MPG123_STEREO : MPG123_MONO) ||
      encoding != MPG123_ENC_SIGNED_16) {
    logProblem(fullPath, "not MP3 audio at the mixer's rate", mpg123_strerror(handle));
    mpg123_close(handle);
    mpg123_delete(handle);
    return nullptr;
  }
  // From here the stream owns the handle, so the early return below needs no close or delete: the
  // destructor does both.
  std::unique_ptr<Mp3Stream> stream(new Mp3Stream(handle, fullPath, rate, channels));
  const off_t length = mpg123_length(handle);
  stream->lengthFrames_ = length > 0 ? static_cast<std::int64_t>(length) : 0;
  if (stream->lengthFrames_ == 0) {
    logProblem(fullPath, "no audio in it", nullptr);
    return nullptr;
  }
  return stream;
}

Mp3Stream::Mp3Stream(mpg123_handle* handle, std::string path, int rate, int channels)
    : handle_(handle), path_(std::move(path)), rate_(rate), channels_(channels) {}

Mp3Stream::~Mp3Stream() {
  mpg123_close(handle_);
  mpg123_delete(handle_);
}

double Mp3Stream::getSeconds() const { return static_cast<double>(lengthFrames_) / rate_; }

bool Mp3Stream::restart() {
  if (mpg123_seek(handle_, 0, SEEK_SET) < 0) {
    logProblem(path_, "cannot return to the start", mpg123_strerror(handle_));
    failed_ = true;
    return false;
  }
  turnFrames_ = 0;
  return true;
}

int Mp3Stream::read(std::int16_t* out, int frames, bool loop) {
  if (frames <= 0 || failed_ || ended_) return 0;
  const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(channels_);
  const std::size_t wanted = static_cast<std::size_t>(frames) * frameBytes;
  auto* bytes = reinterpret_cast<unsigned char*>(out);
  std::size_t done = 0;
  // One mpg123_read may give less than asked. Looping in stereo with 100 frames left and 1024
  // wanted, it gives 400 bytes before MPG123_DONE; after the restart the other 924 frames come
  // from the beginning, within the same call.
  while (done < wanted) {
    std::size_t got = 0;
    const int result = mpg123_read(handle_, bytes + done, wanted - done, &got);
    // Counted before the result is looked at, because a read can deliver data together with
    // MPG123_DONE.
    done += got;
    turnFrames_ += static_cast<std::int64_t>(got / frameBytes);
    if (result == MPG123_OK || result == MPG123_NEW_FORMAT) {
      if (got == 0 && result == MPG123_OK) {
        // A decoder that neither gives nor ends is as good as broken.
        logProblem(path_, "the decoder gives nothing", nullptr);
        failed_ = true;
        break;
      }
      continue;
    }
    if (result == MPG123_DONE) {
      if (!loop) {
        ended_ = true;
        break;
      }
      if (turnFrames_ == 0) {
        logProblem(path_, "a turn without audio", nullptr);
        failed_ = true;
        break;
      }
      if (!restart()) break;
      continue;
    }
    logProblem(path_, "decoding failed", mpg123_strerror(handle_));
    failed_ = true;
    break;
  }
  // After a failure the frames decoded so far are still handed over.
  return static_cast<int>(done / frameBytes);
}

}  // namespace engine
