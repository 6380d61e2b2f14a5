#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "tests/support/TestEnvironment.h"
#include "tests/tools/ResourceFiles.h"
#include "tools/assetgen/sound/Mp3.h"
#include "tools/assetgen/sound/Sounds.h"
#include "tools/assetgen/util/Files.h"

namespace assetgen::sound {
namespace {

double seconds(const Buffer& b) { return double(b.frames()) / kSampleRate; }

// Seconds from the start to the first sample above the audible threshold, and from the last
// such sample to the end.
std::pair<double, double> quietEdges(const Buffer& b, float threshold = 0.01f) {
  size_t first = b.frames(), last = 0;
  for (size_t i = 0; i < b.frames(); ++i) {
    if (std::abs(b.samples[2 * i]) > threshold || std::abs(b.samples[2 * i + 1]) > threshold) {
      first = std::min(first, i);
      last = i;
    }
  }
  return {double(first) / kSampleRate, double(b.frames() - 1 - last) / kSampleRate};
}

// Composing a piece is the slow part (seconds under the sanitizers): each is made once.
const Buffer& composed(Music piece) {
  static std::map<Music, Buffer> pieces;
  auto it = pieces.find(piece);
  if (it == pieces.end()) it = pieces.emplace(piece, composeMusic(piece)).first;
  return it->second;
}

class MusicTest : public testing::TestWithParam<Music> {};

TEST_P(MusicTest, IsALongLoopThatRestartsWithoutAGapOrAStep) {
  const Buffer& b = composed(GetParam());
  EXPECT_GE(seconds(b), 90.0);
  EXPECT_NEAR(seconds(b), musicForm(GetParam()).seconds(), 1.0 / kSampleRate);
  float peak = 0;
  for (float s : b.samples) peak = std::max(peak, std::abs(s));
  EXPECT_LE(peak, 1.0f) << "clipped";
  EXPECT_GT(peak, 0.5f) << "too quiet";
  // Sound right from the first moment to the last: a silent stretch at either end would be
  // heard as a break every time the loop restarts.
  auto [lead, tail] = quietEdges(b);
  EXPECT_LT(lead, 0.05);
  EXPECT_LT(tail, 0.05);
  // Across the seam the wave moves no more than it does between neighbouring samples anywhere
  // in the first second: no click.
  float largestStep = 0;
  for (size_t i = 1; i < size_t(kSampleRate); ++i) {
    for (int ch = 0; ch < 2; ++ch) {
      largestStep = std::max(largestStep, std::abs(b.samples[2 * i + size_t(ch)] -
                                                   b.samples[2 * (i - 1) + size_t(ch)]));
    }
  }
  for (int ch = 0; ch < 2; ++ch) {
    float seam = std::abs(b.samples[size_t(ch)] - b.samples[2 * (b.frames() - 1) + size_t(ch)]);
    EXPECT_LE(seam, largestStep) << "channel " << ch;
  }
}

// The form: an A part and a B part, a repeat of A, more than one lead voice and a second
// melodic voice somewhere; and in the samples, B is other music than A while a repeated A is
// the same music again.
TEST_P(MusicTest, HasAnAAndABPartWithTheirOwnVoices) {
  const MusicForm form = musicForm(GetParam());
  std::vector<std::string> names;
  std::set<Voice> leads;
  bool counter = false;
  for (const auto& s : form.sections) {
    names.push_back(s.name);
    leads.insert(s.lead);
    counter = counter || s.counterMelody;
  }
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names.front(), "A");
  EXPECT_NE(std::find(names.begin(), names.end(), "B"), names.end());
  EXPECT_NE(std::find(names.begin() + 1, names.end(), "A2"), names.end());
  EXPECT_GE(leads.size(), 2u);
  EXPECT_TRUE(counter);

  // Section start times, in frames.
  const double bar = 4 * 60.0 / form.bpm;
  std::map<std::string, std::vector<size_t>> starts;
  int bars = 0;
  for (const auto& s : form.sections) {
    starts[s.name].push_back(size_t(std::llround(bars * bar * kSampleRate)));
    bars += s.bars;
  }
  const Buffer& b = composed(GetParam());
  // Mean absolute difference over four bars after two given frames (left channel).
  auto difference = [&](size_t x, size_t y) {
    const size_t n = size_t(4 * bar * kSampleRate);
    double sum = 0, level = 0;
    for (size_t i = 0; i < n; ++i) {
      sum += std::abs(b.samples[2 * (x + i)] - b.samples[2 * (y + i)]);
      level += std::abs(b.samples[2 * (x + i)]);
    }
    return sum / level;
  };
  const auto& a = starts["A2"];
  ASSERT_GE(a.size(), 2u);
  // A2 comes back note for note (only the drums' noise and the reverb tail differ).
  EXPECT_LT(difference(a[0], a[1]), 0.35);
  EXPECT_GT(difference(starts["A"][0], starts["B"][0]), 0.8);
}

INSTANTIATE_TEST_SUITE_P(Pieces, MusicTest, testing::Values(Music::Main, Music::Game));

// The strongest partial of the stamp's first 0.3 s, searched 30-1000 Hz in 5 Hz steps.
TEST(StampEffect, ItsBodyIsInTheRangeAPhoneSpeakerPlays) {
  const Buffer b = synthesizeEffect(Effect::Stamp);
  const size_t n = size_t(0.3 * kSampleRate);
  auto power = [&](double hz) {
    double re = 0, im = 0;
    for (size_t i = 0; i < n; ++i) {
      const double w = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(n));
      re += b.samples[2 * i] * w * std::cos(2 * M_PI * hz * double(i) / kSampleRate);
      im += b.samples[2 * i] * w * std::sin(2 * M_PI * hz * double(i) / kSampleRate);
    }
    return re * re + im * im;
  };
  double best = 0, bestHz = 0, below = 0, body = 0;
  for (double hz = 30; hz <= 1000; hz += 5) {
    const double p = power(hz);
    if (p > best) best = p, bestHz = hz;
    if (hz < 90) below += p;
    if (hz >= 100 && hz <= 250) body += p;
  }
  EXPECT_GE(bestHz, 100);
  EXPECT_LE(bestHz, 250);
  EXPECT_LT(below, body / 4) << "energy under 90 Hz, which a phone's speaker does not play";
}

class EffectTest : public testing::TestWithParam<Effect> {};

TEST_P(EffectTest, StartsAtOnceAndEncodesToAStreamOfItsLength) {
  const Buffer b = synthesizeEffect(GetParam());
  // An effect answers a tap or a drop: it must be heard immediately.
  EXPECT_LT(quietEdges(b).first, 0.01);
  auto mp3 = encodeMp3(b, true, 96);
  ASSERT_FALSE(mp3.empty());
  auto file = tessaroam::test::TestEnvironment::makeTempDir("effect") / "effect.mp3";
  ASSERT_TRUE(writeFile(file, mp3));
  auto info = tessaroam::test::readMp3Info(file);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->channels, 1);
  EXPECT_GE(info->seconds, seconds(b));
  EXPECT_LT(info->seconds, seconds(b) + 0.2) << "more than the encoder's delay and padding";
  EXPECT_EQ(encodeMp3(b, true, 96), mp3) << "the same sound must encode to the same bytes";
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectTest,
                         testing::Values(Effect::Click, Effect::TileDrop, Effect::Stamp,
                                         Effect::Solved));

}  // namespace
}  // namespace assetgen::sound
