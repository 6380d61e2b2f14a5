/*
 * Drives the SDL player through real decoding and playback and checks the results twice: through
 * the player's own ids and states, and by asking SDL_mixer what its channels are doing. Sounds end
 * on the mixer's side in real time, but their ends are reported through the MainThreadQueue, so a
 * test sees a callback only while it pumps that queue. Several tests rely on this gap by holding
 * the queue back. The fixture writes its sound files anew for each test, with lengths picked to
 * end quickly or to outlast the test.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/audio/sdl/SdlAudioPlayer.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/storage/FileSystem.h"
#include "tests/engine/audio/SoundFiles.h"
#include "tests/support/TestEnvironment.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using tessaroam::test::TestEnvironment;

// One finish callback as it arrived, with the thread it ran on.
struct Finished {
  int id;
  std::string path;
  std::thread::id thread;
};

// Sounds under "sounds/" in a search path of the fixture's own FileSystem; the mixer runs on
// SDL's dummy driver, which plays in real time without a sound card.
class SdlAudioPlayerTest : public testing::Test {
 protected:
  // The files must exist and the search path must be set before anything is played. The ASSERTs
  // stop a test here, since without a player the bodies would dereference null.
  void SetUp() override {
    auto dir = TestEnvironment::makeTempDir("audio");
    std::filesystem::create_directories(dir / "sounds");
    ASSERT_TRUE(test::writeWav((dir / "sounds/short.wav").string(), 0.05));
    ASSERT_TRUE(test::writeWav((dir / "sounds/half.wav").string(), 0.5));
    ASSERT_TRUE(test::writeWav((dir / "sounds/long.wav").string(), 3.0));
    ASSERT_TRUE(test::writeMp3((dir / "sounds/tone.mp3").string(), 1.0));
    ASSERT_TRUE(test::writeMp3((dir / "sounds/blip.mp3").string(), 0.2));
    std::ofstream(dir / "sounds/garbage.wav") << "this is not a sound file at all";
    files.setSearchPaths({dir.string()});
    player = SdlAudioPlayer::create(queue, &files);
    ASSERT_NE(player, nullptr) << "SDL's dummy audio driver should always open";
  }

  // Runs the main-thread queue until `done` holds or a generous deadline passes.
  bool pumpUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + 15s;
    // The condition is tested before the queue is pumped, so one that already holds returns true
    // without running any task. The deadline turns a callback that never comes into a failure
    // instead of a hang.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      queue.runPending();
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  AudioPlayer::FinishCallback recordFinish() {
    // Notes the calling thread, so a test can prove that the callback came from runPending and not
    // from the mixer's own thread.
    return [this](int id, const std::string& path) {
      finished.push_back({id, path, std::this_thread::get_id()});
    };
  }

  // Mixer volume (0-128) of every channel that is playing now.
  static std::vector<int> playingChannelVolumes() {
    std::vector<int> volumes;
    // Passing -1 as the count or the volume only queries SDL_mixer and changes nothing.
    // Mix_Playing also counts paused channels, so those are listed too.
    for (int c = 0; c < Mix_AllocateChannels(-1); ++c)
      if (Mix_Playing(c)) volumes.push_back(Mix_Volume(c, -1));
    return volumes;
  }

  MainThreadQueue queue;
  FileSystem files;
  // Declared after the queue and the file system, so that it is destroyed before them.
  std::unique_ptr<SdlAudioPlayer> player;
  std::vector<Finished> finished;
};

TEST_F(SdlAudioPlayerTest, FinishCallbackArrivesOnTheMainThreadAfterANaturalEnd) {
  int id = player->play2d("sounds/short.wav");
  ASSERT_GE(id, 0);
  EXPECT_EQ(player->getState(id), AudioState::PLAYING);
  // Setting the callback after play2d loses nothing even for a 50 ms sound: its end is reported
  // through the queue, which has not been pumped yet.
  player->setFinishCallback(id, recordFinish());
  EXPECT_TRUE(finished.empty());

  ASSERT_TRUE(pumpUntil([&] { return !finished.empty(); }));
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].id, id);
  EXPECT_EQ(finished[0].path, "sounds/short.wav");
  EXPECT_EQ(finished[0].thread, std::this_thread::get_id());
  EXPECT_EQ(player->getState(id), AudioState::ERROR);
  EXPECT_TRUE(player->getPlayingAudioIds("sounds/short.wav").empty());
  EXPECT_TRUE(playingChannelVolumes().empty());
}

// Three sounds carry the same callback, but only the one that plays to its end may report.
TEST_F(SdlAudioPlayerTest, StoppedAndLoopingSoundsDoNotReportAnEnd) {
  int stopped = player->play2d("sounds/half.wav");
  int looping = player->play2d("sounds/short.wav", /*loop=*/true);
  int plain = player->play2d("sounds/short.wav");
  for (int id : {stopped, looping, plain}) player->setFinishCallback(id, recordFinish());
  player->stop(stopped);
  EXPECT_EQ(player->getState(stopped), AudioState::ERROR);

  ASSERT_TRUE(pumpUntil([&] { return !finished.empty(); }));
  // Give the stopped sound time to have ended by itself, had it not been stopped.
  auto until = std::chrono::steady_clock::now() + 700ms;
  // 700 ms outlasts the 0.5 s file, and the looping 50 ms file passes its end over a dozen times
  // meanwhile, so a wrong report from either would show up here.
  while (std::chrono::steady_clock::now() < until) {
    queue.runPending();
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].id, plain);
  EXPECT_EQ(player->getState(looping), AudioState::PLAYING);
  EXPECT_EQ(player->getPlayingAudioIds("sounds/short.wav"), std::vector<int>{looping});
}

// An instance that ended frees its channel at once, while the news of its end waits in the
// queue. A new sound may take the channel meanwhile; calls on the old id must not reach it.
TEST_F(SdlAudioPlayerTest, CallsOnAnEndedIdLeaveTheSoundThatReusedItsChannelAlone) {
  int ended = player->play2d("sounds/short.wav");
  ASSERT_GE(ended, 0);
  auto deadline = std::chrono::steady_clock::now() + 15s;
  // Waits without pumping, so the end of the short sound stays queued and its id has not been
  // retired yet.
  while (queue.empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(1ms);
  ASSERT_FALSE(queue.empty()) << "the short sound never ended";

  int next = player->play2d("sounds/long.wav", true, 0.5f);
  ASSERT_GE(next, 0);
  player->pause(ended);
  player->setVolume(ended, 0.f);
  player->stop(ended);
  // Half volume is 64 of 128. Had a call on the old id reached this channel, the list would hold 0
  // after setVolume or be empty after stop.
  EXPECT_EQ(playingChannelVolumes(), std::vector<int>{64});
  EXPECT_EQ(Mix_Paused(-1), 0);
  // Handling the old sound's end must not remove the new one either.
  queue.runPending();
  EXPECT_EQ(player->getState(next), AudioState::PLAYING);
}

TEST_F(SdlAudioPlayerTest, IdsAreUniqueAndCountUp) {
  int a = player->play2d("sounds/long.wav", true);
  int b = player->play2d("sounds/long.wav", true);
  int c = player->play2d("sounds/long.wav", true);
  EXPECT_GE(a, 0);
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  // Ids come back in ascending order, the order in which the sounds were started.
  EXPECT_EQ(player->getPlayingAudioIds("sounds/long.wav"), (std::vector<int>{a, b, c}));
  player->stop(b);
  EXPECT_EQ(player->getPlayingAudioIds("sounds/long.wav"), (std::vector<int>{a, c}));
  int d = player->play2d("sounds/long.wav", true);
  EXPECT_GT(d, c);  // b is not handed out again
}

TEST_F(SdlAudioPlayerTest, VolumeIsClampedAndReachesTheMixer) {
  int id = player->play2d("sounds/long.wav", true, 0.5f);
  EXPECT_FLOAT_EQ(player->getVolume(id), 0.5f);
  EXPECT_EQ(playingChannelVolumes(), std::vector<int>{64});
  player->setVolume(id, 0.f);
  EXPECT_EQ(playingChannelVolumes(), std::vector<int>{0});
  // Volumes are clamped to the range 0 to 1 before scaling: 3 becomes 1, which is 128 at the
  // mixer, and -2 below becomes 0.
  player->setVolume(id, 3.f);
  EXPECT_FLOAT_EQ(player->getVolume(id), 1.f);
  EXPECT_EQ(playingChannelVolumes(), std::vector<int>{MIX_MAX_VOLUME});
  int quiet = player->play2d("sounds/long.wav", true, -2.f);
  EXPECT_FLOAT_EQ(player->getVolume(quiet), 0.f);
}

TEST_F(SdlAudioPlayerTest, PauseAndResumeOneOrAll) {
  int a = player->play2d("sounds/long.wav", true);
  int b = player->play2d("sounds/long.wav", true);
  player->pause(a);
  EXPECT_EQ(player->getState(a), AudioState::PAUSED);
  EXPECT_EQ(player->getState(b), AudioState::PLAYING);
  // With -1, Mix_Paused returns the number of paused channels, so this shows that only one sound
  // was held.
  EXPECT_EQ(Mix_Paused(-1), 1);

  // One sound is already paused here; the count of 2 shows that pauseAll adds the other and leaves
  // the first as it was.
  player->pauseAll();
  EXPECT_EQ(player->getState(b), AudioState::PAUSED);
  EXPECT_EQ(Mix_Paused(-1), 2);
  // Paused instances still count as playing for their path.
  EXPECT_EQ(player->getPlayingAudioIds("sounds/long.wav"), (std::vector<int>{a, b}));

  player->resumeAll();
  EXPECT_EQ(player->getState(a), AudioState::PLAYING);
  EXPECT_EQ(player->getState(b), AudioState::PLAYING);
  EXPECT_EQ(Mix_Paused(-1), 0);

  player->pause(b);
  player->resume(b);
  EXPECT_EQ(player->getState(b), AudioState::PLAYING);
  EXPECT_EQ(Mix_Paused(-1), 0);
}

TEST_F(SdlAudioPlayerTest, ManySoundsAtOnceGetChannelsOnDemand) {
  std::vector<int> ids;
  // More than the 8 channels SDL_mixer has by default, so the player must allocate further ones as
  // it goes. Looping three-second sounds keep all 40 alive until stopAll.
  for (int i = 0; i < 40; ++i) ids.push_back(player->play2d("sounds/long.wav", true, 0.1f));
  for (int id : ids) EXPECT_GE(id, 0);
  EXPECT_GE(player->getChannelCount(), 40);
  EXPECT_EQ(Mix_Playing(-1), 40);
  player->stopAll();
  EXPECT_EQ(Mix_Playing(-1), 0);
  for (int id : ids) EXPECT_EQ(player->getState(id), AudioState::ERROR);
}

TEST_F(SdlAudioPlayerTest, UnplayableFilesAndUnknownIdsAreHarmless) {
  for (const char* path : {"sounds/none.wav", "sounds/garbage.wav", "", "../sounds/long.wav"}) {
    // Names the path in any failure message, since the cases share the same expectations.
    SCOPED_TRACE(path);
    EXPECT_EQ(player->play2d(path), AudioPlayer::INVALID_AUDIO_ID);
    EXPECT_EQ(player->getDuration(std::string(path)), AudioPlayer::TIME_UNKNOWN);
  }
  // No sound has been played successfully in this test, so this id cannot belong to an instance.
  const int unknown = 12345;
  player->pause(unknown);
  player->resume(unknown);
  player->setVolume(unknown, 1.f);
  player->stop(unknown);
  player->setFinishCallback(unknown, recordFinish());
  EXPECT_EQ(player->getState(unknown), AudioState::ERROR);
  EXPECT_EQ(player->getVolume(unknown), 0.f);
  EXPECT_EQ(player->getDuration(unknown), AudioPlayer::TIME_UNKNOWN);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

// One row of the format table: a file written by SetUp, the length it was made with and the error
// allowed on either side.
struct DurationCase {
  const char* path;
  float seconds;
  // MP3 has no exact length: the encoder's delay and the padding of the last frame are
  // decoded as silence (about 60 ms here).
  float tolerance;
};

// Inherits the fixture, so every format runs against a fresh player and the same files.
class SdlAudioPlayerDecoding : public SdlAudioPlayerTest,
                               public testing::WithParamInterface<DurationCase> {};

TEST_P(SdlAudioPlayerDecoding, DecodesAndPlaysToTheEnd) {
  const auto& c = GetParam();
  // Asked by path before anything plays, then again by id on the running instance; both must give
  // the same length within the tolerance.
  EXPECT_NEAR(player->getDuration(std::string(c.path)), c.seconds, c.tolerance);
  int id = player->play2d(c.path);
  ASSERT_GE(id, 0);
  EXPECT_NEAR(player->getDuration(id), c.seconds, c.tolerance);
  player->setFinishCallback(id, recordFinish());
  ASSERT_TRUE(pumpUntil([&] { return !finished.empty(); }));
  EXPECT_EQ(finished[0].id, id);
}

// The WAV may be only 1 ms off because its length is an exact sample count: 0.5 s at 22050 Hz is
// 11025 samples.
INSTANTIATE_TEST_SUITE_P(Formats, SdlAudioPlayerDecoding,
                         testing::Values(DurationCase{"sounds/half.wav", 0.5f, 0.001f},
                                         DurationCase{"sounds/blip.mp3", 0.2f, 0.1f},
                                         DurationCase{"sounds/tone.mp3", 1.0f, 0.1f}));

TEST_F(SdlAudioPlayerTest, PreloadCallsBackLaterAndCoalescesRepeats) {
  std::vector<std::pair<std::string, bool>> results;
  auto record = [&](const char* what) {
    // The label is captured by value because the parameter is gone once record returns; results
    // lives as long as the test and can be a reference.
    return [&results, what](bool ok) { results.emplace_back(what, ok); };
  };
  player->preload("sounds/tone.mp3", record("first"));
  player->preload("sounds/tone.mp3", record("again"));
  player->preload("sounds/none.wav", record("missing"));
  EXPECT_TRUE(results.empty());
  ASSERT_TRUE(pumpUntil([&] { return results.size() == 3; }));
  // Sorted because the test does not rely on the order in which the answers arrive.
  std::sort(results.begin(), results.end());
  EXPECT_EQ(results, (std::vector<std::pair<std::string, bool>>{
                         {"again", true}, {"first", true}, {"missing", false}}));

  player->preload("sounds/tone.mp3", record("cached"));
  // Even for a file that is already decoded, the answer must not come from inside the call, so
  // callers can count on one order of events.
  EXPECT_EQ(results.size(), 3u);
  ASSERT_TRUE(pumpUntil([&] { return results.size() == 4; }));
  EXPECT_EQ(results.back(), (std::pair<std::string, bool>{"cached", true}));
  EXPECT_GE(player->play2d("sounds/tone.mp3"), 0);
}

TEST_F(SdlAudioPlayerTest, UncacheStopsThePathsSoundsSilently) {
  int id = player->play2d("sounds/long.wav", true);
  int other = player->play2d("sounds/half.wav", true);
  player->setFinishCallback(id, recordFinish());
  player->uncache("sounds/long.wav");
  EXPECT_EQ(player->getState(id), AudioState::ERROR);
  EXPECT_EQ(player->getState(other), AudioState::PLAYING);
  EXPECT_EQ(Mix_Playing(-1), 1);
  // This also puts a second sound back on the mixer, so uncacheAll has two to stop.
  EXPECT_GE(player->play2d("sounds/long.wav"), 0);  // decoded again on demand

  player->uncacheAll();
  EXPECT_EQ(Mix_Playing(-1), 0);
  // Pumped so that a finish report posted by mistake during uncaching would surface before the
  // check.
  queue.runPending();
  EXPECT_TRUE(finished.empty());
}

TEST_F(SdlAudioPlayerTest, NothingPlaysAfterEnd) {
  int id = player->play2d("sounds/long.wav", true);
  player->end();
  EXPECT_EQ(player->getState(id), AudioState::ERROR);
  EXPECT_EQ(player->play2d("sounds/long.wav"), AudioPlayer::INVALID_AUDIO_ID);
  bool answered = false, ok = true;
  // A preload after end still gets an answer, a failure, so a caller waiting for it is not left
  // hanging.
  player->preload("sounds/half.wav", [&](bool result) {
    answered = true;
    ok = result;
  });
  ASSERT_TRUE(pumpUntil([&] { return answered; }));
  EXPECT_FALSE(ok);
  player->end();  // twice is fine
}

}  // namespace
}  // namespace engine
