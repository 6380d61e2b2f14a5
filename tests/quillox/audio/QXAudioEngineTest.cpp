/*
 * Tests the audio wrapper against a player that records its calls and lets a test end a sound by
 * hand. Effects and music share that player but have separate mute settings, and muting works by
 * setting volumes to 0, so sounds keep running. The wrapper also remembers effect paths and the
 * current music, which decides whether asking for music starts anything. Ends of sounds arrive
 * through the main thread queue, so tests must run it before looking at the result. The last tests
 * cover who closes the player.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioPlayer.h"
#include "engine/storage/KeyValueStore.h"
#include "quillox/audio/QXAudioEngine.h"
#include "tests/quillox/base/ServicesFixture.h"

namespace quillox::test {
namespace {

using engine::AudioState;

class QXAudioEngineTest : public ServicesTest {
 protected:
  // The sound files are made first and the engine is initialised last, on top of the services the
  // base class has started.
  void SetUp() override {
    ServicesTest::SetUp();
    a_ = soundFile("a.mp3");
    b_ = soundFile("b.mp3");
    audio_ = QXAudioEngine::getInstance();
    audio_->init();
  }

  float volumeOf(int id) const { return player_->getVolume(id); }
  // Counts looping and single starts alike, since the player logs them as two different
  // operations.
  std::size_t playCount() const {
    std::size_t count = 0;
    for (const auto& call : player_->getCalls())
      if (call.operation == "play" || call.operation == "play loop") ++count;
    return count;
  }

  std::string a_, b_;
  QXAudioEngine* audio_ = nullptr;
};

TEST_F(QXAudioEngineTest, MutedEffectsPlaySilentlyAndComeBackWhenUnmuted) {
  audio_->setEffectMute(true);
  const int id = QXAudioEngine::playEffect(a_, true);
  // Muting does not refuse the sound: a valid id comes back and the instance plays at volume 0.
  // That is how a loop can become audible later.
  ASSERT_NE(id, QXAudioEngine::INVALID_AUDIO_ID);
  EXPECT_EQ(volumeOf(id), 0.f);
  EXPECT_EQ(player_->getState(id), AudioState::PLAYING);

  // Reaches instances that are already playing, not just those started afterwards.
  audio_->setEffectMute(false);
  EXPECT_EQ(volumeOf(id), 1.f);
  // Music is a separate setting and stays audible throughout.
  const int music = QXAudioEngine::playBGM(b_, true);
  audio_->setEffectMute(true);
  EXPECT_EQ(volumeOf(id), 0.f);
  EXPECT_EQ(volumeOf(music), 1.f);
}

TEST_F(QXAudioEngineTest, MusicMuteReachesOnlyTheCurrentMusic) {
  const int effect = QXAudioEngine::playEffect(a_, true);
  const int music = QXAudioEngine::playBGM(b_, true);
  audio_->setBGMMute(true);
  EXPECT_EQ(volumeOf(music), 0.f);
  EXPECT_EQ(volumeOf(effect), 1.f);
  // Music started while muted starts silent.
  const int next = QXAudioEngine::playBGM(a_, true);
  EXPECT_EQ(volumeOf(next), 0.f);
  EXPECT_EQ(QXAudioEngine::getBGMVolume(), 0.f);
  EXPECT_EQ(QXAudioEngine::getEffectVolume(), 1.f);
}

TEST_F(QXAudioEngineTest, EachEffectPathIsRememberedOnce) {
  QXAudioEngine::playEffect(a_, false);
  QXAudioEngine::playEffect(b_, false);
  QXAudioEngine::playEffect(a_, false);
  // Paths are kept in the order of first use. The third play adds no entry but still reaches the
  // player, hence 3 plays for 2 paths.
  EXPECT_EQ(audio_->getEffectPaths(), (std::vector<std::string>{a_, b_}));
  EXPECT_EQ(playCount(), 3u);
}

TEST_F(QXAudioEngineTest, AskingForTheCurrentMusicAgainDoesNotRestartIt) {
  const int first = QXAudioEngine::playBGM(a_, true);
  const int again = QXAudioEngine::playBGM(a_, true);
  // The same id and a single play call show that the running instance was handed back.
  EXPECT_EQ(first, again);
  EXPECT_EQ(QXAudioEngine::getAudioId(a_), std::vector<int>{first});
  EXPECT_EQ(playCount(), 1u);

  const int other = QXAudioEngine::playBGM(b_, true);
  EXPECT_NE(other, first);
  // Starting other music ends the previous track: no instance of its path is left.
  EXPECT_TRUE(QXAudioEngine::getAudioId(a_).empty());
  EXPECT_EQ(QXAudioEngine::getAudioId(b_), std::vector<int>{other});
  EXPECT_EQ(audio_->getBGMPath(), b_);
}

TEST_F(QXAudioEngineTest, StoppingMusicForgetsItSoItCanStartAgain) {
  QXAudioEngine::stopBGM();  // nothing plays: nothing happens
  // With no current music, not even a stop call is passed on to the player.
  EXPECT_TRUE(player_->getCalls().empty());

  const int first = QXAudioEngine::playBGM(a_, true);
  QXAudioEngine::stopBGM();
  EXPECT_EQ(audio_->getBGMPath(), "");
  // The player reports ERROR for an id it no longer knows, which here means that the instance is
  // gone.
  EXPECT_EQ(player_->getState(first), AudioState::ERROR);
  // Works because the stop cleared the path. The new id shows that this is a fresh start.
  const int second = QXAudioEngine::playBGM(a_, true);
  EXPECT_NE(second, QXAudioEngine::INVALID_AUDIO_ID);
  EXPECT_NE(second, first);
}

TEST_F(QXAudioEngineTest, MusicThatPlayedOutStartsAgainWhenAskedFor) {
  // A non-looping track that ended: the wrapper still names it the current music, but with
  // no instance left, asking for it plays it anew.
  const int id = QXAudioEngine::playBGM(a_, false);
  ASSERT_TRUE(player_->finish(id));
  // The end of a sound is handled on the main thread queue. Until that has run, the finished
  // instance would still be listed under its path.
  engine::Director::getInstance()->getMainThreadQueue().runPending();
  ASSERT_TRUE(QXAudioEngine::getAudioId(a_).empty());
  EXPECT_EQ(audio_->getBGMPath(), a_);
  const int again = QXAudioEngine::playBGM(a_, false);
  // Exactly one instance, and it is the new one.
  EXPECT_EQ(QXAudioEngine::getAudioId(a_), std::vector<int>{again});
}

TEST_F(QXAudioEngineTest, MuteSettingsSurviveARestart) {
  audio_->setMute(true);
  auto* store = engine::KeyValueStore::getInstance();
  // Both settings are in the store as soon as setMute() returns, under separate keys.
  EXPECT_TRUE(store->getBoolForKey(QXAudioEngine::KEY_EFFECT_MUTE));
  EXPECT_TRUE(store->getBoolForKey(QXAudioEngine::KEY_BGM_MUTE));

  restart();
  audio_ = QXAudioEngine::getInstance();
  // The new engine starts unmuted and takes up the stored settings in init(), so the order of
  // these calls matters.
  EXPECT_FALSE(audio_->isEffectMute());
  audio_->init();
  EXPECT_TRUE(audio_->isEffectMute());
  EXPECT_TRUE(audio_->isBGMMute());
}

TEST_F(QXAudioEngineTest, EmptyPathsNeverReachThePlayer) {
  EXPECT_EQ(QXAudioEngine::playEffect("", false), QXAudioEngine::INVALID_AUDIO_ID);
  EXPECT_EQ(QXAudioEngine::playBGM("", true), QXAudioEngine::INVALID_AUDIO_ID);
  EXPECT_EQ(QXAudioEngine::play2d("", false, 1.f), QXAudioEngine::INVALID_AUDIO_ID);
  // The paths are turned away in the wrapper itself, and they leave no trace in its records
  // either.
  EXPECT_TRUE(player_->getCalls().empty());
  EXPECT_TRUE(audio_->getEffectPaths().empty());
  EXPECT_EQ(audio_->getBGMPath(), "");
}

TEST_F(QXAudioEngineTest, Play2dIgnoresMuteAndBookkeeping) {
  audio_->setMute(true);
  const int id = QXAudioEngine::play2d(a_, false, 0.5f);
  // The volume passed in is used as it is, although both mute settings are on.
  EXPECT_EQ(volumeOf(id), 0.5f);
  EXPECT_TRUE(audio_->getEffectPaths().empty());
  EXPECT_EQ(audio_->getBGMPath(), "");
}

TEST_F(QXAudioEngineTest, PathOperationsReachEveryInstanceOfThePath) {
  const int one = QXAudioEngine::playEffect(a_, true);
  const int two = QXAudioEngine::playEffect(a_, true);
  const int other = QXAudioEngine::playEffect(b_, true);
  // A call by path acts on both looping instances of the file and leaves the other file alone.
  QXAudioEngine::pause(a_);
  EXPECT_EQ(player_->getState(one), AudioState::PAUSED);
  EXPECT_EQ(player_->getState(two), AudioState::PAUSED);
  EXPECT_EQ(player_->getState(other), AudioState::PLAYING);
  QXAudioEngine::resume(a_);
  EXPECT_EQ(player_->getState(one), AudioState::PLAYING);
  QXAudioEngine::stop(a_);
  // Stopping removes the instances, whereas pausing above kept them and their ids.
  EXPECT_TRUE(QXAudioEngine::getAudioId(a_).empty());
  EXPECT_EQ(QXAudioEngine::getAudioId(b_), std::vector<int>{other});
  // Nothing of the path plays: no length.
  EXPECT_EQ(QXAudioEngine::getDuration(a_), 0.f);
}

TEST_F(QXAudioEngineTest, PauseAllHoldsEverythingUntilResumeAll) {
  const int effect = QXAudioEngine::playEffect(a_, true);
  const int music = QXAudioEngine::playBGM(b_, true);
  QXAudioEngine::pauseAll();
  // The engine keeps a paused state of its own besides the state of each instance, and both must
  // change together.
  EXPECT_TRUE(audio_->isPaused());
  EXPECT_EQ(player_->getState(effect), AudioState::PAUSED);
  EXPECT_EQ(player_->getState(music), AudioState::PAUSED);
  QXAudioEngine::resumeAll();
  EXPECT_FALSE(audio_->isPaused());
  EXPECT_EQ(player_->getState(effect), AudioState::PLAYING);
  EXPECT_EQ(player_->getState(music), AudioState::PLAYING);
}

TEST_F(QXAudioEngineTest, FinishedListenerHearsTheEndOfItsInstance) {
  const int id = QXAudioEngine::playEffect(a_, false);
  int heard = -2;
  std::string heardPath;
  // Captures locals by reference, so they have to outlive the queue run below, which is where the
  // call arrives.
  QXAudioEngine::setOnFinishedListener(id, [&](int audioId, const std::string& path) {
    heard = audioId;
    heardPath = path;
  });
  // Marks the instance as ended, but the listener is called only once the queue runs.
  ASSERT_TRUE(player_->finish(id));
  engine::Director::getInstance()->getMainThreadQueue().runPending();
  EXPECT_EQ(heard, id);
  EXPECT_EQ(heardPath, a_);
}

// Needs no fixture, because the volume follows from the argument alone.
TEST(QXAudioEngineVolume, IsZeroWhenMutedAndFullOtherwise) {
  EXPECT_EQ(QXAudioEngine::getVolume(true), 0.f);
  EXPECT_EQ(QXAudioEngine::getVolume(false), 1.f);
}

class QXAudioEnginePlayerTest : public ServicesTest {};

TEST_F(QXAudioEnginePlayerTest, OpensThePlayerWhenNoneIsInstalledAndClosesItAgain) {
  // Removes the player installed by the fixture. The fixture's pointer to it is cleared next, as
  // it would otherwise dangle.
  engine::AudioPlayer::destroyInstance();
  player_ = nullptr;
  QXAudioEngine::getInstance()->init();
  ASSERT_NE(engine::AudioPlayer::getInstance(), nullptr);
  // The engine opened this player in init(), so it closes it when it is destroyed itself.
  QXAudioEngine::destroyInstance();
  EXPECT_EQ(engine::AudioPlayer::getInstance(), nullptr);
}

// The counterpart: a player that was there before init() belongs to someone else and must outlast
// the engine, as the same pointer afterwards shows.
TEST_F(QXAudioEnginePlayerTest, LeavesAPlayerItDidNotOpen) {
  auto* installed = engine::AudioPlayer::getInstance();
  QXAudioEngine::getInstance()->init();
  QXAudioEngine::destroyInstance();
  EXPECT_EQ(engine::AudioPlayer::getInstance(), installed);
}

}  // namespace
}  // namespace quillox::test
