#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/ui/Widget.h"
#include "tests/support/TestEnvironment.h"

namespace engine::ui::test {

constexpr float kFrame = 1.f / 60.f;

// A director with a headless view, a running scene and a recording renderer. Touches are
// injected at the view in window pixels, so the real conversion (scale, y flip) and dispatch
// run; the helpers take design points and convert them the way the view will convert back.
// Every engine object a test made must be gone after teardown.
class UiTest : public testing::Test {
 protected:
  void SetUp() override { startDirector(Size{720.f, 1280.f}, Size{720.f, 1280.f}); }

  void TearDown() override { stopDirector(); }

  // Replaces the director: window `frame` pixels showing `design` points stretched onto it.
  void startDirector(const Size& frame, const Size& design, float dpi = 160.f) {
    if (director_) stopDirector();
    Director::destroyInstance();
    PoolManager::getInstance().currentPool()->clear();
    refsAtStart_ = liveRefCount();
    director_ = Director::getInstance();
    view_ = GLView::create("ui", frame);
    view_->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::EXACT_FIT);
    view_->setDpi(dpi);
    director_->setOpenGLView(view_);
    director_->setRenderer(&renderer_);
    scene_ = Scene::create();
    director_->runWithScene(scene_);
    director_->stepFrame(0.f);
  }

  void stopDirector() {
    view_ = nullptr;
    scene_ = nullptr;
    TextureCache::destroyInstance();
    Director::destroyInstance();
    ShaderCache::destroyInstance();
    director_ = nullptr;
    PoolManager::getInstance().currentPool()->clear();
    EXPECT_EQ(liveRefCount(), refsAtStart_) << "engine objects outlived the director";
  }

  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) director_->stepFrame(dt);
  }

  // Design point → the window pixel the view maps onto it.
  Vec2 toWindow(const Vec2& design) const {
    const Rect& port = view_->getViewPortRect();
    return {design.x * view_->getScaleX() + port.origin.x,
            view_->getFrameSize().height - (design.y * view_->getScaleY() + port.origin.y)};
  }

  void down(const Vec2& design) { downPixel(toWindow(design)); }
  void move(const Vec2& design) { movePixel(toWindow(design)); }
  void up(const Vec2& design) { upPixel(toWindow(design)); }
  void downPixel(const Vec2& px) { view_->touchBegin(px.x, px.y); }
  void movePixel(const Vec2& px) { view_->touchMove(px.x, px.y); }
  void upPixel(const Vec2& px) { view_->touchEnd(px.x, px.y); }
  void tap(const Vec2& design) {
    down(design);
    up(design);
  }
  // A second finger (platform id 1).
  void down2(const Vec2& design) { finger2(&GLView::handleTouchesBegin, design); }
  void move2(const Vec2& design) { finger2(&GLView::handleTouchesMove, design); }
  void up2(const Vec2& design) { finger2(&GLView::handleTouchesEnd, design); }

  // Writes an image file of one colour into this test's scratch folder; returns its path.
  std::string writeImage(const std::string& name, int w, int h, const Color4B& color) {
    if (dir_.empty()) dir_ = tessaroam::test::TestEnvironment::makeTempDir("ui").string();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
      pixels[i] = color.r, pixels[i + 1] = color.g, pixels[i + 2] = color.b,
      pixels[i + 3] = color.a;
    }
    Image image;
    const std::string path = dir_ + "/" + name;
    EXPECT_TRUE(image.initWithRawData(pixels.data(), w, h, false) && image.saveToFile(path));
    return path;
  }

  Director* director_ = nullptr;
  RefPtr<GLView> view_;
  Scene* scene_ = nullptr;
  NullRenderer renderer_;

 private:
  using Inject = void (GLView::*)(int, const std::intptr_t[], const float[], const float[]);
  void finger2(Inject inject, const Vec2& design) {
    const Vec2 px = toWindow(design);
    const std::intptr_t id = 1;
    ((*view_).*inject)(1, &id, &px.x, &px.y);
  }

  long refsAtStart_ = 0;
  std::string dir_;
};

// Names parameterised cases by their `name` field.
struct CaseName {
  template <typename P>
  std::string operator()(const testing::TestParamInfo<P>& info) const {
    return info.param.name;
  }
};

// Every touch phase, click and intercepted phase of the widgets it watches, as text.
struct TouchLog {
  std::vector<std::string> lines;

  void watch(Widget* widget, const std::string& name) {
    widget->setTouchEventCallback([this, name](Ref*, TouchEventType type) {
      static const char* const kNames[] = {"began", "moved", "ended", "canceled"};
      lines.push_back(name + ":" + kNames[static_cast<int>(type)]);
    });
    widget->setClickCallback([this, name](Ref*) { lines.push_back(name + ":click"); });
  }
  std::size_t count(const std::string& line) const {
    std::size_t n = 0;
    for (const auto& l : lines) n += l == line;
    return n;
  }
  void clear() { lines.clear(); }
};

}  // namespace engine::ui::test
