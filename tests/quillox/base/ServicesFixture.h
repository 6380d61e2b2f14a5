#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/audio/AudioPlayer.h"
#include "engine/audio/null/NullAudioPlayer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/storage/KeyValueStore.h"
#include "quillox/audio/QXAudioEngine.h"
#include "quillox/base/QXDirector.h"
#include "quillox/utils/QXSystemUtils.h"
#include "tests/support/TestEnvironment.h"

namespace quillox::test {

constexpr float kFrame = 1.f / 60.f;

// A fresh director, a key/value store in a scratch directory, a silent recording audio player
// and a settable wall clock; everything goes again after the test.
class ServicesTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Director::destroyInstance();
    engine::PoolManager::getInstance().currentPool()->clear();
    dir_ = tessaroam::test::TestEnvironment::makeTempDir("services");
    engine::KeyValueStore::setInstancePath((dir_ / "settings.sqlite").string());
    installPlayer();
  }

  void TearDown() override {
    QXDirector::end();
    // The player posts to the director's queue: it goes first.
    engine::AudioPlayer::destroyInstance();
    engine::KeyValueStore::destroyInstance();
    QXSystemUtils::setTimeSource(nullptr);
    engine::Director::destroyInstance();
  }

  void installPlayer() {
    auto player = std::make_unique<engine::NullAudioPlayer>(
        engine::Director::getInstance()->getMainThreadQueue());
    player_ = player.get();
    engine::AudioPlayer::setInstance(std::move(player));
  }

  // The process ends and starts again: the services' singletons go and the store is closed
  // (it reopens from its file on the next use).
  void restart() {
    QXDirector::end();
    engine::KeyValueStore::destroyInstance();
  }

  static void setNow(long long seconds, long long microseconds = 0) {
    QXSystemUtils::setTimeSource([=] { return QXSystemUtils::TimeValue{seconds, microseconds}; });
  }

  // A file the player accepts (the silent player only checks that it exists).
  std::string soundFile(const std::string& name) const {
    auto path = dir_ / name;
    std::ofstream(path) << "sound";
    return path.string();
  }

  std::filesystem::path dir_;
  engine::NullAudioPlayer* player_ = nullptr;
};

}  // namespace quillox::test
