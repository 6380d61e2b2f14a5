/*
 * Holds the process-wide picture codec and feeds it whole files. A lookup reads an atomic pointer
 * without locking and falls back to a default codec built on first use. decodeFile() gathers the
 * bytes in chunks, then passes them to the virtual decode().
 */
#include "engine/render/ImageCodec.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {

namespace {

std::mutex gInstallMutex;
std::unique_ptr<ImageCodec> gInstalled;
std::atomic<ImageCodec*> gCurrent{nullptr};

ImageCodec& defaultCodec() {
  static const std::unique_ptr<ImageCodec> codec = createDefaultImageCodec();
  return *codec;
}

}  // namespace

ImageCodec& ImageCodec::get() {
  if (ImageCodec* codec = gCurrent.load(std::memory_order_acquire)) return *codec;
  return defaultCodec();
}

void ImageCodec::install(std::unique_ptr<ImageCodec> codec) {
  std::lock_guard<std::mutex> lock(gInstallMutex);
  // The new pointer is published before the move below destroys the old codec, so later lookups do
  // not find a dead one. References obtained earlier do not survive the replacement.
  gCurrent.store(codec.get(), std::memory_order_release);
  gInstalled = std::move(codec);
}

bool ImageCodec::decodeFile(const std::string& path, DecodedPicture& out, std::string& error) {
  out = {};
  std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
  if (!file) {
    error = "cannot open the file";
    return false;
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[64 * 1024];
  bool tooLarge = false;
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
    if (got == 0) break;
    if (bytes.size() + got > MAX_FILE_BYTES) {
      tooLarge = true;
      break;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  // A zero-length read means either end of file or an error; only the stream can tell which, so it
  // is asked before closing.
  const bool readError = std::ferror(file) != 0;
  std::fclose(file);
  if (tooLarge) {
    error = "the file is larger than any picture the game ships";
    return false;
  }
  if (readError) {
    error = "cannot read the file";
    return false;
  }
  return decode(bytes.data(), bytes.size(), out, error);
}

}  // namespace engine
