#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/sdl/Mp3Stream.h"
#include "engine/audio/sdl/SdlAudioPlayer.h"
#include "engine/base/Logger.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/storage/FileSystem.h"
#include "tests/engine/audio/SoundFiles.h"
#include "tests/support/TestEnvironment.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using tessaroam::test::TestEnvironment;

constexpr double kMusicSeconds = 0.6;

// Short music files streamed as the long ones are (the threshold is lowered to a third of a
// second), on SDL's dummy driver, which mixes in real time without a sound card.
class MusicStreamingTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = TestEnvironment::makeTempDir("music");
    std::filesystem::create_directories(dir_ / "sounds");
    ASSERT_TRUE(test::writeMusicMp3(path("sounds/a.mp3"), kMusicSeconds));
    ASSERT_TRUE(test::writeMusicMp3(path("sounds/b.mp3"), 1.5));
    ASSERT_TRUE(test::writeMp3(path("sounds/effect.mp3"), 0.2));
    // Random bytes that happen to be named like music.
    std::mt19937 random(7);
    std::ofstream garbage(dir_ / "sounds/garbage.mp3", std::ios::binary);
    for (int i = 0; i < 64 * 1024; ++i) garbage.put(static_cast<char>(random() & 0xff));
    garbage.close();
    // A real music whose second half was overwritten.
    std::filesystem::copy_file(dir_ / "sounds/b.mp3", dir_ / "sounds/torn.mp3");
    const auto size = std::filesystem::file_size(dir_ / "sounds/torn.mp3");
    std::fstream torn(dir_ / "sounds/torn.mp3", std::ios::binary | std::ios::in | std::ios::out);
    torn.seekp(static_cast<std::streamoff>(size / 2));
    for (std::uintmax_t i = size / 2; i < size; ++i) torn.put(static_cast<char>(random() & 0xff));
    torn.close();

    files_.setSearchPaths({dir_.string()});
    player_ = SdlAudioPlayer::create(queue_, &files_);
    ASSERT_NE(player_, nullptr) << "SDL's dummy audio driver should always open";
    player_->setStreamingThreshold(0.3);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    ASSERT_EQ(format, AUDIO_S16SYS);
    rate_ = rate;
    channels_ = channels;
  }
  void TearDown() override {
    Mix_SetPostMix(nullptr, nullptr);
    player_.reset();
    Logger::setSink(nullptr);
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // The same file decoded whole by the mixer, as every sound was before music streamed.
  std::vector<std::int16_t> decodedWhole(const std::string& name) const {
    Mix_Chunk* chunk = Mix_LoadWAV(path(name).c_str());
    if (!chunk) return {};
    const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    std::vector<std::int16_t> out(samples, samples + chunk->alen / sizeof(std::int16_t));
    Mix_FreeChunk(chunk);
    return out;
  }

  bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 15s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      queue_.runPending();
      std::this_thread::sleep_for(2ms);
    }
    return true;
  }
  void pumpFor(std::chrono::milliseconds span) {
    pumpUntil([] { return false; }, span);
  }

  std::filesystem::path dir_;
  MainThreadQueue queue_;
  FileSystem files_;
  std::unique_ptr<SdlAudioPlayer> player_;
  int rate_ = 0;
  int channels_ = 0;
};

TEST_F(MusicStreamingTest, PiecesAcrossTheLoopPointEqualTheWholeDecodeTurnAfterTurn) {
  const std::vector<std::int16_t> whole = decodedWhole("sounds/a.mp3");
  ASSERT_FALSE(whole.empty());
  const std::size_t turn = whole.size() / static_cast<std::size_t>(channels_);
  // Gapless: one turn is exactly what was encoded, not the encoder's padded frames.
  EXPECT_EQ(turn, static_cast<std::size_t>(kMusicSeconds * rate_));

  auto stream = Mp3Stream::open(path("sounds/a.mp3"), rate_, channels_);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->getLengthFrames(), static_cast<std::int64_t>(turn));
  // Pieces of uneven sizes, so that the loop point falls inside a piece.
  const int pieces[] = {1000, 333, 4096, 1};
  std::vector<std::int16_t> streamed;
  std::vector<std::int16_t> piece(4096 * static_cast<std::size_t>(channels_));
  for (int i = 0; streamed.size() < whole.size() * 5 / 2; ++i) {
    const int asked = pieces[i % 4];
    const int got = stream->read(piece.data(), asked, /*loop=*/true);
    ASSERT_EQ(got, asked);
    streamed.insert(streamed.end(), piece.begin(), piece.begin() + got * channels_);
  }
  for (std::size_t i = 0; i < streamed.size(); ++i)
    ASSERT_EQ(streamed[i], whole[i % whole.size()])
        << "sample " << i << ", turn " << i / whole.size();

  // Without the loop it stops at the end of the first turn.
  auto once = Mp3Stream::open(path("sounds/a.mp3"), rate_, channels_);
  std::vector<std::int16_t> all(whole.size() + 64 * static_cast<std::size_t>(channels_));
  EXPECT_EQ(once->read(all.data(), static_cast<int>(turn) + 64, false), static_cast<int>(turn));
  EXPECT_TRUE(once->hasEnded());
  EXPECT_FALSE(once->hasFailed());
  EXPECT_EQ(once->read(all.data(), 16, false), 0);
}

// What the mixer hands to the device, as the device would get it.
struct Capture {
  std::mutex mutex;
  std::vector<std::int16_t> samples;
  static void collect(void* self, Uint8* stream, int bytes) {
    auto* capture = static_cast<Capture*>(self);
    const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
    std::lock_guard<std::mutex> lock(capture->mutex);
    capture->samples.insert(capture->samples.end(), samples,
                            samples + bytes / static_cast<int>(sizeof(std::int16_t)));
  }
  std::size_t size() {
    std::lock_guard<std::mutex> lock(mutex);
    return samples.size();
  }
};

TEST_F(MusicStreamingTest, TheMixerPlaysALoopingMusicSampleForSampleOverTwoTurns) {
  const std::vector<std::int16_t> whole = decodedWhole("sounds/a.mp3");
  ASSERT_FALSE(whole.empty());
  Capture capture;
  Mix_SetPostMix(&Capture::collect, &capture);
  const int id = player_->play2d("sounds/a.mp3", /*loop=*/true);
  ASSERT_GE(id, 0);
  EXPECT_EQ(player_->getStreamCount(), 1u);
  ASSERT_TRUE(pumpUntil([&] { return capture.size() > whole.size() * 3; }));
  player_->stop(id);
  Mix_SetPostMix(nullptr, nullptr);

  // The mix before the music started is silence; the music's first sample that is not zero
  // places it in the capture.
  const auto firstSound = [](const std::vector<std::int16_t>& v) {
    return static_cast<std::size_t>(std::find_if(v.begin(), v.end(), [](auto s) { return s; }) -
                                    v.begin());
  };
  const std::size_t lead = firstSound(whole);
  const std::size_t heard = firstSound(capture.samples);
  ASSERT_GE(heard, lead);
  const std::size_t start = heard - lead;
  ASSERT_EQ(start % static_cast<std::size_t>(channels_), 0u);
  ASSERT_GE(capture.samples.size(), start + whole.size() * 2);
  for (std::size_t i = 0; i < whole.size() * 2; ++i)
    ASSERT_EQ(capture.samples[start + i], whole[i % whole.size()])
        << "sample " << i << ", turn " << i / whole.size();
}

TEST_F(MusicStreamingTest, PauseResumeStopAndSwitchMidStream) {
  std::vector<int> ended;
  const int a = player_->play2d("sounds/a.mp3", true);
  ASSERT_GE(a, 0);
  player_->setFinishCallback(a, [&](int id, const std::string&) { ended.push_back(id); });
  ASSERT_TRUE(pumpUntil([&] { return player_->getStreamedFrames(a) > rate_ / 5; }));

  player_->pause(a);
  EXPECT_EQ(player_->getState(a), AudioState::PAUSED);
  pumpFor(60ms);  // a mix that was under way when the pause came
  const std::int64_t paused = player_->getStreamedFrames(a);
  pumpFor(150ms);
  EXPECT_EQ(player_->getStreamedFrames(a), paused);

  player_->resume(a);
  EXPECT_EQ(player_->getState(a), AudioState::PLAYING);
  // On past the loop point, from where it was.
  ASSERT_TRUE(pumpUntil([&] { return player_->getStreamedFrames(a) > paused + rate_; }));

  // Switching: the first music stops where it is, the next one streams from its start.
  player_->stop(a);
  EXPECT_EQ(player_->getState(a), AudioState::ERROR);
  EXPECT_EQ(player_->getStreamCount(), 0u);
  EXPECT_EQ(player_->getStreamedFrames(a), -1);
  const int b = player_->play2d("sounds/b.mp3", true, 0.5f);
  ASSERT_GE(b, 0);
  EXPECT_EQ(player_->getStreamCount(), 1u);
  EXPECT_EQ(Mix_Playing(-1), 1);
  // A ring of samples is held, not the decoded music.
  EXPECT_LT(player_->getDecodedBytes(), decodedWhole("sounds/b.mp3").size() * sizeof(std::int16_t));
  ASSERT_TRUE(pumpUntil([&] { return player_->getStreamedFrames(b) > rate_ / 5; }));
  // Effects still decode whole and play beside it.
  const int effect = player_->play2d("sounds/effect.mp3");
  ASSERT_GE(effect, 0);
  EXPECT_EQ(player_->getStreamCount(), 1u);
  player_->stopAll();
  EXPECT_EQ(player_->getStreamCount(), 0u);
  EXPECT_EQ(Mix_Playing(-1), 0);
  pumpFor(50ms);
  EXPECT_TRUE(ended.empty());  // stopped, not ended
}

TEST_F(MusicStreamingTest, AMusicPlayedOnceEndsAndLetsGoOfItsStream) {
  std::vector<int> ended;
  const int id = player_->play2d("sounds/a.mp3");
  ASSERT_GE(id, 0);
  EXPECT_NEAR(player_->getDuration(id), kMusicSeconds, 0.001);
  player_->setFinishCallback(id, [&](int done, const std::string&) { ended.push_back(done); });
  ASSERT_TRUE(pumpUntil([&] { return !ended.empty() && player_->getStreamCount() == 0; }));
  EXPECT_EQ(ended, std::vector<int>{id});
  EXPECT_EQ(player_->getState(id), AudioState::ERROR);
  EXPECT_EQ(Mix_Playing(-1), 0);
  // The channel is free for the next sound.
  EXPECT_GE(player_->play2d("sounds/a.mp3"), 0);
}

TEST_F(MusicStreamingTest, DamagedMusicFailsWithALogLineAndNothingElse) {
  Logger::setDeveloperLinesEnabled(true);
  std::vector<std::string> lines;
  std::mutex linesMutex;
  Logger::setSink([&](LogLevel, const std::string& line) {
    std::lock_guard<std::mutex> lock(linesMutex);
    lines.push_back(line);
  });
  EXPECT_EQ(player_->play2d("sounds/garbage.mp3", true), AudioPlayer::INVALID_AUDIO_ID);
  EXPECT_EQ(player_->getDuration(std::string("sounds/garbage.mp3")), AudioPlayer::TIME_UNKNOWN);
  bool answered = false, ok = true;
  player_->preload("sounds/garbage.mp3", [&](bool result) {
    answered = true;
    ok = result;
  });
  ASSERT_TRUE(pumpUntil([&] { return answered; }));
  EXPECT_FALSE(ok);
  {
    std::lock_guard<std::mutex> lock(linesMutex);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find("garbage.mp3") != std::string::npos;
    }));
  }
  EXPECT_EQ(player_->getStreamCount(), 0u);

  // A music torn in the middle plays what can be decoded, then ends (looping or not) as if it
  // had played to its end, with a line that says why.
  std::vector<int> ended;
  const int torn = player_->play2d("sounds/torn.mp3", true);
  ASSERT_GE(torn, 0);
  player_->setFinishCallback(torn, [&](int id, const std::string&) { ended.push_back(id); });
  std::int64_t heard = 0;
  ASSERT_TRUE(pumpUntil([&] {
    heard = std::max(heard, player_->getStreamedFrames(torn));
    return !ended.empty() && player_->getStreamCount() == 0;
  }));
  EXPECT_EQ(ended, std::vector<int>{torn});
  EXPECT_GT(heard, rate_ / 2);  // the good half
  EXPECT_EQ(player_->getState(torn), AudioState::ERROR);
  EXPECT_EQ(Mix_Playing(-1), 0);
  {
    std::lock_guard<std::mutex> lock(linesMutex);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find("torn.mp3") != std::string::npos;
    }));
  }
  Logger::resetDeveloperLines();
}

TEST_F(MusicStreamingTest, EndingThePlayerMidStreamLetsGoOfEverything) {
  const int id = player_->play2d("sounds/b.mp3", true);
  ASSERT_GE(id, 0);
  ASSERT_TRUE(pumpUntil([&] { return player_->getStreamedFrames(id) > 0; }));
  player_->end();
  EXPECT_EQ(player_->getStreamCount(), 0u);
  EXPECT_EQ(player_->getState(id), AudioState::ERROR);
  EXPECT_EQ(player_->play2d("sounds/b.mp3", true), AudioPlayer::INVALID_AUDIO_ID);
}

}  // namespace
}  // namespace engine
