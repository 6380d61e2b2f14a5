#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/null/NullAudioPlayer.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/storage/FileSystem.h"
#include "tests/support/TestEnvironment.h"

namespace engine {
namespace {

using Call = NullAudioPlayer::Call;

class NullAudioPlayerTest : public testing::Test {
 protected:
  void SetUp() override {
    auto dir = tessaroam::test::TestEnvironment::makeTempDir("null-audio");
    std::filesystem::create_directories(dir / "sounds");
    // Never decoded, so any bytes will do.
    std::ofstream(dir / "sounds/click.mp3") << "x";
    std::ofstream(dir / "sounds/bgm.mp3") << "x";
    files.setSearchPaths({dir.string()});
  }
  MainThreadQueue queue;
  FileSystem files;
  // Declared last, so it is destroyed before the queue and the file system it was given. It is
  // also built before SetUp sets the search paths, which works because files are looked up when a
  // sound is played.
  NullAudioPlayer player{queue, &files};
};

TEST_F(NullAudioPlayerTest, RecordsWhatReachesTheDevice) {
  int bgm = player.play2d("sounds/bgm.mp3", true, 0.f);
  int click = player.play2d("sounds/click.mp3");
  // A failed play leaves no entry in the expected log below.
  EXPECT_EQ(player.play2d("sounds/missing.mp3"), AudioPlayer::INVALID_AUDIO_ID);
  player.setVolume(bgm, 1.f);
  player.pauseAll();
  player.pause(click);  // already paused: nothing reaches the device
  player.resume(bgm);
  player.stop(click);
  player.stop(click);  // already gone
  player.end();

  // The one pauseAll appears as a pause for each instance, and end() first stops bgm, the only one
  // left, before logging itself with id -1. Fields that an operation does not use stay empty or
  // zero.
  EXPECT_EQ(player.getCalls(), (std::vector<Call>{{"play loop", bgm, "sounds/bgm.mp3", 0.f},
                                                  {"play", click, "sounds/click.mp3", 1.f},
                                                  {"volume", bgm, "", 1.f},
                                                  {"pause", bgm, "", 0.f},
                                                  {"pause", click, "", 0.f},
                                                  {"resume", bgm, "", 0.f},
                                                  {"stop", click, "", 0.f},
                                                  {"stop", bgm, "", 0.f},
                                                  {"end", -1, "", 0.f}}));
}

TEST_F(NullAudioPlayerTest, FinishEndsANonLoopingInstanceThroughTheQueue) {
  int click = player.play2d("sounds/click.mp3");
  int bgm = player.play2d("sounds/bgm.mp3", true);
  std::vector<std::pair<int, std::string>> finished;
  for (int id : {click, bgm})
    player.setFinishCallback(id, [&](int i, const std::string& p) { finished.emplace_back(i, p); });

  // A looping sound has no natural end, so it is refused just like an id that was never handed
  // out.
  EXPECT_FALSE(player.finish(bgm));
  EXPECT_FALSE(player.finish(999));
  ASSERT_TRUE(player.finish(click));
  EXPECT_TRUE(finished.empty());
  EXPECT_EQ(player.getState(click), AudioState::PLAYING);  // until the queue runs
  // Only now does the instance disappear and its callback run. The looping one has a callback as
  // well, which must stay silent.
  queue.runPending();
  EXPECT_EQ(finished, (std::vector<std::pair<int, std::string>>{{click, "sounds/click.mp3"}}));
  EXPECT_EQ(player.getState(click), AudioState::ERROR);
  EXPECT_EQ(player.getPlayingAudioIds("sounds/bgm.mp3"), std::vector<int>{bgm});
}

TEST_F(NullAudioPlayerTest, StopBeforeTheQueueRunsCancelsTheFinishCallback) {
  int click = player.play2d("sounds/click.mp3");
  bool called = false;
  player.setFinishCallback(click, [&](int, const std::string&) { called = true; });
  ASSERT_TRUE(player.finish(click));
  // The end is already waiting in the queue at this point, so stop has to cancel a report that was
  // posted earlier.
  player.stop(click);
  queue.runPending();
  EXPECT_FALSE(called);
}

TEST_F(NullAudioPlayerTest, PreloadAnswersThroughTheQueue) {
  std::vector<bool> answers;
  player.preload("sounds/click.mp3", [&](bool ok) { answers.push_back(ok); });
  player.preload("sounds/missing.mp3", [&](bool ok) { answers.push_back(ok); });
  // Even the missing file must not be answered from inside the preload call; both answers arrive
  // in the order they were asked for.
  EXPECT_TRUE(answers.empty());
  queue.runPending();
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

TEST_F(NullAudioPlayerTest, CallbacksPostedBeforeThePlayerIsDestroyedAreDropped) {
  bool called = false;
  {
    // The queue outlives this player, so its tasks are still pending when the scope closes.
    // Running them must neither reach the destroyed player nor call back.
    NullAudioPlayer shortLived(queue, &files);
    int id = shortLived.play2d("sounds/click.mp3");
    shortLived.setFinishCallback(id, [&](int, const std::string&) { called = true; });
    shortLived.finish(id);
    shortLived.preload("sounds/click.mp3", [&](bool) { called = true; });
  }
  queue.runPending();
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace engine
