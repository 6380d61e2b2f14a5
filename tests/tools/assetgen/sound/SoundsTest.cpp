#include <gtest/gtest.h>

#include <cmath>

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

class MusicTest : public testing::TestWithParam<Music> {};

TEST_P(MusicTest, IsALongLoopThatRestartsWithoutAGapOrAStep) {
  const Buffer b = composeMusic(GetParam());
  EXPECT_GE(seconds(b), 60.0);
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

INSTANTIATE_TEST_SUITE_P(Pieces, MusicTest, testing::Values(Music::Main, Music::Game));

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
