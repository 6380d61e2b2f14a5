/*
 * Synthesises sine tones and writes them as a WAV assembled byte by byte or as an MP3 encoded by
 * LAME. Each writer builds the complete file in memory and passes it to one save step at the end,
 * so a failed encode returns false without touching the disk.
 */
#include "tests/engine/audio/SoundFiles.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace engine::test {

namespace {

// The sample count is truncated: 0.05 s at 22050 Hz is 1102.5, giving 1102 samples. The peak of
// 8000 stays well inside the 16-bit limit of 32767, so nothing clips.
std::vector<std::int16_t> tone(double seconds, int rate) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440.0 * i / rate));
  return samples;
}

// Low byte first whatever the host's byte order, as RIFF requires: 0x1234 is written as 34 12.
void put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v & 0xffff));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

bool save(const std::string& path, const char* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
  // A failed open leaves the stream in a failed state too, so this check covers it as well.
  return static_cast<bool>(out);
}

}  // namespace

bool writeWav(const std::string& path, double seconds, int rate) {
  auto samples = tone(seconds, rate);
  auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string out = "RIFF";
  // Counts all that follows this field: 4 bytes of "WAVE", 24 of format chunk and 8 of data
  // header, plus the samples. Half a second at 22050 Hz has 22050 data bytes, so the field holds
  // 22086.
  put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  put32(out, 16);  // PCM format chunk size
  put16(out, 1);   // PCM
  put16(out, 1);   // mono
  put32(out, static_cast<std::uint32_t>(rate));
  put32(out, static_cast<std::uint32_t>(rate) * 2);  // bytes per second
  put16(out, 2);                                     // bytes per frame
  put16(out, 16);                                    // bits per sample
  out += "data";
  put32(out, dataBytes);
  for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
  return save(path, out.data(), out.size());
}

bool writeMp3(const std::string& path, double seconds, int rate) {
  auto samples = tone(seconds, rate);
  lame_global_flags* lame = lame_init();
  if (!lame) return false;
  lame_set_in_samplerate(lame, rate);
  lame_set_num_channels(lame, 1);
  lame_set_mode(lame, MONO);
  lame_set_brate(lame, 64);
  // Settings take effect here, so they must come before it and encoding after it.
  if (lame_init_params(lame) < 0) {
    lame_close(lame);
    return false;
  }
  // LAME's worst case is 1.25 times the samples plus 7200 bytes; the second 7200 leaves room for
  // the flush.
  std::vector<unsigned char> mp3(samples.size() * 5 / 4 + 7200 + 7200);
  int n = lame_encode_buffer(lame, samples.data(), samples.data(), static_cast<int>(samples.size()),
                             mp3.data(), static_cast<int>(mp3.size()));
  // A negative n is an error code, and adding it to the pointer would land before the buffer, so
  // the flush is skipped.
  int tail = n < 0 ? -1 : lame_encode_flush(lame, mp3.data() + n, static_cast<int>(mp3.size()) - n);
  lame_close(lame);
  if (n < 0 || tail < 0) return false;
  return save(path, reinterpret_cast<const char*>(mp3.data()), static_cast<std::size_t>(n + tail));
}

bool writeMusicMp3(const std::string& path, double seconds, int rate) {
  const auto frames = static_cast<std::size_t>(seconds * rate);
  std::vector<std::int16_t> left(frames), right(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    // The phase grows with the square of t, so the pitch at time t is 330 + 160t Hz: 426 Hz after
    // 0.6 s. The right side holds a steady 523 Hz.
    left[i] = static_cast<std::int16_t>(7000 * std::sin(2 * M_PI * (330.0 + 80.0 * t) * t));
    right[i] = static_cast<std::int16_t>(6000 * std::sin(2 * M_PI * 523.0 * t + 1.0));
  }
  lame_global_flags* lame = lame_init();
  if (!lame) return false;
  lame_set_in_samplerate(lame, rate);
  lame_set_num_channels(lame, 2);
  lame_set_mode(lame, JOINT_STEREO);
  lame_set_brate(lame, 128);
  lame_set_bWriteVbrTag(lame, 1);
  if (lame_init_params(lame) < 0) {
    lame_close(lame);
    return false;
  }
  std::vector<unsigned char> mp3(frames * 5 / 4 + 7200 + 7200);
  int n = lame_encode_buffer(lame, left.data(), right.data(), static_cast<int>(frames), mp3.data(),
                             static_cast<int>(mp3.size()));
  int tail = n < 0 ? -1 : lame_encode_flush(lame, mp3.data() + n, static_cast<int>(mp3.size()) - n);
  // The stream began with a blank frame of the info frame's size; the info frame replaces it.
  unsigned char tag[2880];
  // Asked for after the flush, when the stream's totals are known, and before lame_close frees the
  // encoder that holds them.
  const std::size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
  lame_close(lame);
  if (n < 0 || tail < 0 || tagSize == 0 || tagSize > static_cast<std::size_t>(n + tail))
    return false;
  std::copy(tag, tag + tagSize, mp3.begin());
  return save(path, reinterpret_cast<const char*>(mp3.data()), static_cast<std::size_t>(n + tail));
}

}  // namespace engine::test
