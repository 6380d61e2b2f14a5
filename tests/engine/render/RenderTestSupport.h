#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/RenderEvents.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gl/GLRenderer.h"
#include "tests/engine/render/GLTestContext.h"

namespace engine::test {

// Premultiplied RGBA pixels of one colour.
inline std::vector<std::uint8_t> solidPixels(int w, int h, const Color4B& straight) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = static_cast<std::uint8_t>((straight.r * straight.a + 127) / 255);
    pixels[i + 1] = static_cast<std::uint8_t>((straight.g * straight.a + 127) / 255);
    pixels[i + 2] = static_cast<std::uint8_t>((straight.b * straight.a + 127) / 255);
    pixels[i + 3] = straight.a;
  }
  return pixels;
}

// A texture of one colour, owned by the caller.
inline RefPtr<Texture2D> solidTexture(int w, int h, const Color4B& straight) {
  auto pixels = solidPixels(w, h, straight);
  return RefPtr<Texture2D>(Texture2D::createWithData(pixels.data(), w, h));
}

// Writes a PNG of one colour (or a transparent image with an opaque disc when `disc`).
inline bool writePng(const std::string& path, int w, int h, const Color4B& color,
                     bool disc = false) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = (x + 0.5f) - w / 2.f, dy = (y + 0.5f) - h / 2.f;
      if (disc && dx * dx + dy * dy > (w / 2.f) * (w / 2.f)) continue;
      std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = color.r, p[1] = color.g, p[2] = color.b, p[3] = color.a;
    }
  Image image;
  return image.initWithRawData(pixels.data(), w, h, false) && image.saveToFile(path);
}

inline bool near(const Color4B& a, const Color4B& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

inline std::string str(const Color4B& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
         ", " + std::to_string(c.a) + ")";
}

// Clean process-wide state around every test: a fresh Director (with a headless view of the
// given design size), empty caches, and an autorelease pool drained at the end.
class EngineFixture : public testing::Test {
 protected:
  void SetUp() override {
    pool_ = std::make_unique<AutoreleasePool>();
    GLView* view =
        GLView::create("test", Size{static_cast<float>(tessaroam::test::GLTestContext::kWidth),
                                    static_cast<float>(tessaroam::test::GLTestContext::kHeight)});
    view->setDesignResolutionSize(static_cast<float>(tessaroam::test::GLTestContext::kWidth),
                                  static_cast<float>(tessaroam::test::GLTestContext::kHeight),
                                  ResolutionPolicy::EXACT_FIT);
    Director::getInstance()->setOpenGLView(view);
  }
  void TearDown() override {
    TextureCache::destroyInstance();
    Director::destroyInstance();
    ShaderCache::destroyInstance();
    pool_.reset();
  }
  Size winSize() const { return Director::getInstance()->getWinSize(); }

 private:
  std::unique_ptr<AutoreleasePool> pool_;
};

// What the tests' renderer draws into, as the window is the program's: the viewport of the
// Director's view, and a context that is alive unless a test says it is lost.
class TestSurface : public GLSurface {
 public:
  Rect getSurfaceViewport() const override {
    GLView* view = Director::getInstance()->getOpenGLView();
    return view ? view->getViewPortRect() : Rect{};
  }
  Size getSurfaceSize() const override {
    GLView* view = Director::getInstance()->getOpenGLView();
    return view ? view->getFrameSize() : Size{};
  }
  bool isContextAlive() const override { return contextAlive; }

  bool contextAlive = true;
};

// A GL renderer on the shared offscreen context, drawing frames of the window's size.
class GLFixture : public EngineFixture {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(tessaroam::test::GLTestContext::ensure(&error)) << error;
    EngineFixture::SetUp();
    renderer_.reset(GLRenderer::create(&error));
    ASSERT_TRUE(renderer_) << error;
    renderer_->setSurface(&surface_);
    // As the program does: the owner announces a rebuilt renderer to the scene graph.
    renderer_->setRecreatedCallback([] {
      Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(EVENT_RENDERER_RECREATED);
    });
  }
  void TearDown() override {
    // Nodes and textures go before the renderer, as in the program.
    scene_ = nullptr;
    TextureCache::destroyInstance();
    Director::destroyInstance();
    ShaderCache::destroyInstance();
    renderer_.reset();
    EngineFixture::TearDown();
  }

  // A scene of the window's size, drawn by render().
  Scene* scene() {
    if (!scene_) scene_ = Scene::create();
    return scene_.get();
  }
  // Draws the scene over `clear` and reads the frame back.
  Image render(const Color4F& clear = Color4F{0.f, 0.f, 0.f, 1.f}) {
    renderer_->beginFrame(winSize(), clear);
    scene()->visit(renderer_.get(), AffineTransform::IDENTITY, VISIT_TRANSFORM_DIRTY);
    renderer_->endFrame();
    Image image;
    EXPECT_TRUE(renderer_->captureFrame(image));
    return image;
  }
  // A pixel of a captured frame at a design point (y up).
  static Color4B at(const Image& frame, float x, float y) {
    return frame.getPixel(static_cast<int>(x), frame.getHeight() - 1 - static_cast<int>(y));
  }

  TestSurface surface_;
  std::unique_ptr<GLRenderer> renderer_;
  RefPtr<Scene> scene_;
};

}  // namespace engine::test
