#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/audio/AudioPlayer.h"
#include "engine/audio/null/NullAudioPlayer.h"
#include "engine/storage/KeyValueStore.h"
#include "quillox/audio/QXAudioEngine.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace quillox::test {

using engine::ui::test::kFrame;

// The engine's widget fixture (a running scene on a headless 720 × 1280 view, touches injected
// in window pixels) with a silent recording audio player and a scratch settings store, for
// widgets that play sounds.
class ToolkitUiTest : public engine::ui::test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    dir_ = tessaroam::test::TestEnvironment::makeTempDir("toolkit");
    engine::KeyValueStore::setInstancePath((dir_ / "settings.sqlite").string());
    auto player = std::make_unique<engine::NullAudioPlayer>(director_->getMainThreadQueue());
    player_ = player.get();
    engine::AudioPlayer::setInstance(std::move(player));
  }

  void TearDown() override {
    QXAudioEngine::destroyInstance();
    engine::AudioPlayer::destroyInstance();
    engine::KeyValueStore::destroyInstance();
    UiTest::TearDown();
  }

  // A file the silent player accepts (it only checks that it exists).
  std::string soundFile(const std::string& name) const {
    auto path = dir_ / name;
    std::ofstream(path) << "sound";
    return path.string();
  }

  std::filesystem::path dir_;
  engine::NullAudioPlayer* player_ = nullptr;
};

}  // namespace quillox::test
