#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/BaseScene.h"
#include "app/SceneManager.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/ui/Widget.h"
#include "popup/BasePopup.h"
#include "popup/PopupListener.h"
#include "popup/PopupManager.h"
#include "quillox/base/QXDirector.h"
#include "tests/app/AppFixture.h"

namespace tessaroam::test {

// A scene that does nothing of its own: what popups are shown over.
class PlainScene : public BaseScene {
 public:
  static PlainScene* create() { return engine::createRef<PlainScene>(); }
};

// A popup with the standard slide, as the pause, settings and exit popups animate.
class SlidePopup : public BasePopup {
 public:
  static SlidePopup* create() { return engine::createRef<SlidePopup>(); }
  SlidePopup() : BasePopup(PopupType::SETTING) {}
  void runEnterAction(const Callback& onFinished) override { runStandardEnterAction(onFinished); }
  void runExitAction(const Callback& onFinished) override { runStandardExitAction(onFinished); }
};

// Records every popup event as "TYPE EVENT" (and anything else a test appends).
struct EventLog {
  std::vector<std::string> entries;
  void record(engine::Node* node, PopupEventType event) {
    auto* popup = static_cast<BasePopup*>(node);
    std::string type =
        popup->getType() == PopupType::GENERIC ? "GENERIC" : getPopupTypeName(popup->getType());
    entries.push_back(type + " " + getPopupEventTypeName(event));
  }
  PopupManager::Listener listener() {
    return [this](engine::Node* node, PopupEventType event) { record(node, event); };
  }
};

// The game's world, with its generated resources, a running scene known to the scene manager, the
// director services started, and a widget under everything that counts the taps reaching it.
class PopupTest : public AppTest {
 protected:
  std::string resourceDir() const override { return TESSAROAM_RESOURCE_DIR; }
  void SetUp() override {
    AppTest::SetUp();
    // A store on disk, so that a test can read back what a restart would.
    std::filesystem::create_directories(dir_ / "data");
    makePhoneView();
    QXDirector::init();
    // As the splash: the only scene that comes without a transition.
    SceneManager::getInstance()->replace(SceneType::SPLASH, [] { return PlainScene::create(); });
    step();
    below_ = engine::ui::Widget::create();
    below_->setContentSize(engine::Size{720.f, 1280.f});
    below_->setTouchEnabled(true);
    below_->setClickCallback([this](engine::Ref*) { ++tapsBelow_; });
    scene()->addChild(below_, -10);
  }
  void TearDown() override {
    // The listeners of a test capture its locals: none may hear the popups leave at the end.
    if (PopupManager* manager = PopupManager::peekInstance()) {
      for (BasePopup* popup : manager->getPopups()) {
        popup->setOnPopupEventListener(nullptr);
        popup->setOnDismissListener(nullptr);
      }
    }
    PopupManager::destroyInstance();
    SceneManager::setBackKeyLocked(false);
    engine::Director::getInstance()->startAnimation();
    AppTest::TearDown();
  }

  static engine::Scene* scene() { return SceneManager::getScene(); }
  // Steps whole frames until `seconds` have passed.
  static void wait(float seconds) { step(static_cast<int>(seconds * 60.f + 0.5f)); }
  void back() {
    view_->handleKey(engine::EventKeyboard::KeyCode::KEY_BACK, true);
    view_->handleKey(engine::EventKeyboard::KeyCode::KEY_BACK, false);
  }
  static bool touchLocked() { return QXDirector::getInstance()->isScreenTouchLocked(); }

  // A listener registered with the manager that logs into `log`.
  PopupListener* watch(EventLog& log) {
    PopupListener* listener = PopupListener::create(log.listener());
    PopupManager::getInstance()->addListener(listener);
    return listener;
  }

  engine::ui::Widget* below_ = nullptr;
  int tapsBelow_ = 0;
};

}  // namespace tessaroam::test
