#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/null/NullAudioPlayer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/platform/GLView.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "quillox/plugins/PluginBridge.h"
#include "quillox/utils/QXSystemUtils.h"
#include "tests/support/RecordingPluginHost.h"
#include "tests/support/TestEnvironment.h"

namespace tessaroam::test {

constexpr float kFrame = 1.f / 60.f;

// The game's world without a window: a fresh director with a window-less 720 × 1280 view, the
// store and the writable directory in a scratch folder, resources only from `resourceDir()`
// (none by default, so nothing generated is needed), a silent audio player, and a recording
// analytics host. Afterwards every game singleton is torn down as the application's end does.
class AppTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Director::destroyInstance();
    engine::PoolManager::getInstance().currentPool()->clear();
    auto* files = engine::FileSystem::getInstance();
    savedSearchPaths_ = files->getSearchPaths();
    savedWritablePath_ = files->getWritablePath();
    dir_ = TestEnvironment::makeTempDir("app");
    files->setWritablePath((dir_ / "data").string());
    files->setSearchPaths(resourceDir().empty() ? std::vector<std::string>{}
                                                : std::vector<std::string>{resourceDir()});
    engine::KeyValueStore::setInstancePath((dir_ / "data" / "settings.sqlite").string());
    engine::AudioPlayer::setInstance(std::make_unique<engine::NullAudioPlayer>(
        engine::Director::getInstance()->getMainThreadQueue()));
    analytics_ = RecordingPluginHost::install(quillox::plugin_class::ANALYTICS);
  }

  void TearDown() override {
    // A delegate that never launched ends exactly what the launch and the scenes started.
    { AppDelegate ending; }
    view_ = nullptr;
    engine::AudioPlayer::destroyInstance();
    engine::Director::destroyInstance();
    engine::KeyValueStore::destroyInstance();
    quillox::PluginBridge::getInstance().reset();
    QXSystemUtils::setTimeSource(nullptr);
    auto* files = engine::FileSystem::getInstance();
    files->setSearchPaths(savedSearchPaths_);
    files->setWritablePath(savedWritablePath_);
  }

  // Where the test's packaged resources are; empty for none.
  virtual std::string resourceDir() const { return {}; }

  // A window-less view of that frame, given to the director, as the platform would.
  engine::GLView* makeView(float width = 720.f, float height = 1280.f) {
    view_ = engine::GLView::create("test", engine::Size{width, height});
    engine::Director::getInstance()->setOpenGLView(view_);
    return view_.get();
  }
  // The same with the phone design, for tests that do not launch the delegate.
  engine::GLView* makePhoneView() {
    engine::GLView* view = makeView();
    view->setDesignResolutionSize(720.f, 1280.f, engine::ResolutionPolicy::FIXED_WIDTH);
    return view;
  }

  static void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Director::getInstance()->stepFrame(kFrame);
  }
  // A tap at a design point (the view maps design 1:1 onto its 720 × 1280 frame, y down).
  void tapDesign(const engine::Vec2& point) {
    const float y = view_->getFrameSize().height - point.y;
    view_->touchBegin(point.x, y);
    view_->touchEnd(point.x, y);
  }

  std::size_t screensReported(const std::string& name) const {
    std::size_t count = 0;
    for (const auto& call : analytics_->getCalls("setCurrentScreen"))
      if (!call.args.empty() && std::get<std::string>(call.args[0]) == name) ++count;
    return count;
  }

  std::filesystem::path dir_;
  engine::RefPtr<engine::GLView> view_;
  std::shared_ptr<RecordingPluginHost> analytics_;

 private:
  std::vector<std::string> savedSearchPaths_;
  std::string savedWritablePath_;
};

}  // namespace tessaroam::test
