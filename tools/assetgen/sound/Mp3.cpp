/*
 * Encodes interleaved stereo float samples to MP3 bytes in memory. The encoder is configured, fed
 * 16-bit samples chunk by chunk, flushed, and its first frame is then rewritten in place. Any LAME
 * error discards the partial stream and returns an empty vector.
 */
#include "tools/assetgen/sound/Mp3.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace assetgen::sound {

namespace {

// Lets the unique_ptr close the encoder on every early return.
struct LameDeleter {
  void operator()(lame_global_flags* g) const { lame_close(g); }
};

// Clamping comes before scaling so loud samples saturate instead of overflowing 16 bits: 1.5 gives
// 32767, -1 gives -32767.
int16_t toPcm(float v) { return int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); }

}  // namespace

std::vector<uint8_t> encodeMp3(const Buffer& buffer, bool mono, int kbps) {
  std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
  if (!lame) return {};
  lame_set_in_samplerate(lame.get(), kSampleRate);
  lame_set_out_samplerate(lame.get(), kSampleRate);
  lame_set_num_channels(lame.get(), mono ? 1 : 2);
  lame_set_mode(lame.get(), mono ? MONO : JOINT_STEREO);
  lame_set_brate(lame.get(), kbps);
  lame_set_VBR(lame.get(), vbr_off);
  lame_set_quality(lame.get(), 2);
  lame_set_bWriteVbrTag(lame.get(), 1);
  lame_set_write_id3tag_automatic(lame.get(), 0);
  // Settings must all be in place before this call, which applies them.
  if (lame_init_params(lame.get()) < 0) return {};

  const size_t frames = buffer.frames();
  std::vector<int16_t> left(frames), right(frames);
  for (size_t i = 0; i < frames; ++i) {
    float l = buffer.samples[i * 2], r = buffer.samples[i * 2 + 1];
    if (mono) l = r = 0.5f * (l + r);
    left[i] = toPcm(l);
    right[i] = toPcm(r);
  }
  std::vector<uint8_t> out;
  const size_t chunk = 8192;
  // LAME's worst-case output size for one call: 1.25 * 8192 + 7200 = 17440 bytes.
  std::vector<uint8_t> mp3(size_t(1.25 * chunk + 7200));
  for (size_t pos = 0; pos < frames; pos += chunk) {
    int n = int(std::min(chunk, frames - pos));
    int written =
        lame_encode_buffer(lame.get(), left.data() + pos, mono ? nullptr : right.data() + pos, n,
                           mp3.data(), int(mp3.size()));
    // Zero is normal here, because LAME holds samples back until it can complete a frame.
    if (written < 0) return {};
    out.insert(out.end(), mp3.begin(), mp3.begin() + written);
  }
  int written = lame_encode_flush(lame.get(), mp3.data(), int(mp3.size()));
  if (written < 0) return {};
  out.insert(out.end(), mp3.begin(), mp3.begin() + written);
  // The stream starts with a placeholder frame; LAME fills in the info frame only now that it
  // knows the totals.
  std::vector<uint8_t> tag(4096);
  size_t tagSize = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
  if (tagSize > 0 && tagSize <= out.size()) std::copy_n(tag.begin(), tagSize, out.begin());
  return out;
}

}  // namespace assetgen::sound
