/*
 * Loads a whole MP3 into memory and hops from header to header by computed frame length, so a tag
 * before or after the frames yields an empty result.
 */
#include "tests/tools/ResourceFiles.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace tessaroam::test {

std::optional<Mp3Info> readMp3Info(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // In kbit/s; the zero entries at both ends stop the walk.
  static const int kBitrates[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                    112, 128, 160, 192, 224, 256, 320, 0};
  static const int kRates[4] = {44100, 48000, 32000, 0};
  Mp3Info info;
  size_t pos = 0;
  while (pos + 4 <= b.size()) {
    // Sync (11 bits), MPEG-1 (bits 11), Layer III (01).
    if (b[pos] != 0xff || (b[pos + 1] & 0xfe) != 0xfa) break;
    int bitrate = kBitrates[b[pos + 2] >> 4];
    int rate = kRates[(b[pos + 2] >> 2) & 3];
    int padding = (b[pos + 2] >> 1) & 1;
    if (bitrate == 0 || rate == 0) break;
    if (info.frames == 0) {
      info.sampleRate = rate;
      info.channels = ((b[pos + 3] >> 6) == 3) ? 1 : 2;
    }
    // Integer division drops the fraction: 128 kbit/s at 44100 Hz gives 417 bytes, or 418 with
    // padding.
    size_t length = size_t(144 * bitrate * 1000 / rate + padding);
    // A cut-off last frame leaves pos short of the end, so the file is rejected below.
    if (pos + length > b.size()) break;
    ++info.frames;
    pos += length;
  }
  // The whole file must be frames: anything left over means the walk lost sync.
  if (info.frames == 0 || pos != b.size()) return std::nullopt;
  info.seconds = info.frames * 1152.0 / info.sampleRate;
  return info;
}

}  // namespace tessaroam::test
