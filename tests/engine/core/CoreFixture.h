#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/platform/GLView.h"

namespace engine::test {

constexpr float kFrame = 1.f / 60.f;

using Log = std::vector<std::string>;

// Logs every lifecycle hook (on entry, so the log shows the order of the calls) and every draw,
// for a node or a scene.
template <typename Base>
class Recording : public Base {
 public:
  static Recording* create(const std::string& name, Log* log) {
    auto* node = new Recording(name, log);
    node->init();
    node->autorelease();
    return node;
  }

  void onEnter() override {
    record("enter");
    Base::onEnter();
  }
  void onEnterTransitionDidFinish() override {
    record("enterDone");
    Base::onEnterTransitionDidFinish();
  }
  void onExitTransitionDidStart() override {
    record("exitStart");
    Base::onExitTransitionDidStart();
  }
  void onExit() override {
    record("exit");
    Base::onExit();
  }
  void cleanup() override {
    record("cleanup");
    Base::cleanup();
  }
  void draw(Renderer*, const AffineTransform&, std::uint32_t) override { record("draw"); }

 protected:
  Recording(std::string name, Log* log) : name_(std::move(name)), log_(log) {}

 private:
  void record(const std::string& what) { log_->push_back(name_ + ":" + what); }

  std::string name_;
  Log* log_;
};

using RecordingNode = Recording<Node>;
using RecordingScene = Recording<Scene>;

// A director with a phone-shaped 720 × 1280 view and a running scene, torn down after each test
// with a check that every engine object the test made is gone again.
class DirectorTest : public testing::Test {
 protected:
  void SetUp() override {
    Director::destroyInstance();
    // What earlier director-less tests autoreleased is not this test's.
    PoolManager::getInstance().currentPool()->clear();
    refsAtStart_ = liveRefCount();
    director_ = Director::getInstance();
    view_ = GLView::create("core", Size{720.f, 1280.f});
    view_->setDesignResolutionSize(720.f, 1280.f, ResolutionPolicy::EXACT_FIT);
    director_->setOpenGLView(view_);
    scene_ = Scene::create();
    director_->runWithScene(scene_);
    director_->stepFrame(0.f);
  }

  void TearDown() override {
    view_ = nullptr;
    Director::destroyInstance();
    EXPECT_EQ(liveRefCount(), refsAtStart_) << "engine objects outlived the director";
  }

  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) director_->stepFrame(dt);
  }

  Node* child(Node* parent, int z = 0) {
    Node* node = Node::create();
    parent->addChild(node, z);
    return node;
  }

  Director* director_ = nullptr;
  RefPtr<GLView> view_;
  Scene* scene_ = nullptr;
  long refsAtStart_ = 0;
};

}  // namespace engine::test
