/*
 * Draws small scenes through the fixture's renderer and judges the result from pixels read back,
 * frame counters and GL object names. A test fills scene() with nodes, then either calls render()
 * or runs beginFrame, visit and endFrame itself when it needs its own clear colour or design size.
 * Frame statistics describe the last frame, so they are fetched right after it and before anything
 * else is drawn. The last two tests replace the GL context or renderer_ under the fixture, where
 * the order of destroying, recreating and drawing is what is being tested.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/DrawNode.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/LayerColor.h"
#include "engine/render/RenderEvents.h"
#include "engine/render/Sprite.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestEnvironment.h"

namespace engine::test {
namespace {

using tessaroam::test::TestEnvironment;

// Overlapping translucent sprites of two textures in a pattern that batches unevenly.
void buildBusyScene(Scene* scene, Texture2D* a, Texture2D* b) {
  // Everything derives from i, so both renders see the same scene. Textures run b, a, a, b, a, a,
  // which leaves some neighbours that can share a draw and some that cannot. Opacity runs from 90
  // to 209, so it fits the byte and no sprite is opaque: a wrong drawing order shows in the
  // blended colours.
  for (int i = 0; i < 120; ++i) {
    Sprite* s = Sprite::createWithTexture(i % 3 == 0 ? b : a);
    s->setPosition(20.f + (i * 37) % 280, 20.f + (i * 53) % 440);
    s->setScale(2.f + (i % 5));
    s->setRotation(static_cast<float>(i * 7));
    s->setOpacity(static_cast<std::uint8_t>(90 + i % 120));
    scene->addChild(s);
  }
  auto* shapes = DrawNode::create();
  shapes->drawSolidCircle({160, 240}, 60, 0, 40, Color4F{0.2f, 0.4f, 1.f, 0.5f});
  scene->addChild(shapes, 0);
}

TEST_F(GLFixture, BatchedAndUnbatchedFramesAreTheSame) {
  auto a = solidTexture(8, 8, Color4B{255, 128, 0, 200});
  auto b = solidTexture(8, 8, Color4B{0, 200, 255, 160});
  buildBusyScene(scene(), a.get(), b.get());

  const Image batched = render();
  const FrameStats batchedStats = renderer_->getFrameStats();
  // The scene is left alone between the two renders, so a differing byte can come from nothing but
  // the batching switch.
  renderer_->setBatchingEnabled(false);
  const Image unbatched = render();
  const FrameStats unbatchedStats = renderer_->getFrameStats();

  EXPECT_LT(batchedStats.drawCalls, unbatchedStats.drawCalls);
  // One draw for each of the 120 sprites and one for the DrawNode.
  EXPECT_EQ(unbatchedStats.drawCalls, 121u);
  EXPECT_EQ(batchedStats.quads, unbatchedStats.quads);
  // Must hold before the loop, which indexes both buffers by the length of the first.
  ASSERT_EQ(batched.getData().size(), unbatched.getData().size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < batched.getData().size(); ++i)
    if (batched.getData()[i] != unbatched.getData()[i]) ++differing;
  EXPECT_EQ(differing, 0u);
}

TEST_F(GLFixture, ScreenshotWritesTheFrameAsAPng) {
  auto* corner = LayerColor::create(Color4B::RED, 40, 30);
  corner->setPosition(0, 0);
  scene()->addChild(corner);
  // The frame is driven by hand to get a blue clear colour, which tells background from the red
  // block.
  renderer_->beginFrame(winSize(), Color4F::BLUE);
  scene()->visit(renderer_.get(), AffineTransform::IDENTITY, VISIT_TRANSFORM_DIRTY);
  renderer_->endFrame();
  const auto path = (TestEnvironment::makeTempDir("shot") / "frame.png").string();
  ASSERT_TRUE(renderer_->saveScreenshot(path));

  Image png;
  ASSERT_TRUE(png.initWithImageFile(path));
  EXPECT_EQ(png.getWidth(), tessaroam::test::GLTestContext::kWidth);
  EXPECT_EQ(png.getHeight(), tessaroam::test::GLTestContext::kHeight);
  // The red block is at the bottom-left of the frame, so at the bottom rows of the image.
  EXPECT_TRUE(near(png.getPixel(5, png.getHeight() - 5), Color4B::RED, 1));
  // Image rows run downwards: row 5 is near the top, far above the 30-pixel-high block, while row
  // 475 of 480 is 4 pixels above the bottom edge and inside it.
  EXPECT_TRUE(near(png.getPixel(5, 5), Color4B::BLUE, 1));
  EXPECT_EQ(png.getPixel(5, 5).a, 255);
  EXPECT_FALSE(renderer_->saveScreenshot("/nonexistent-dir/frame.png"));
}

TEST_F(GLFixture, TheProjectionMapsTheDesignSizeOntoTheViewport) {
  // A design area half the window's size drawn into the whole window: everything doubles.
  auto* block = LayerColor::create(Color4B::GREEN, 10, 10);
  // The block covers 40 to 50 in design units, so 80 to 100 in window pixels. The samples at 81
  // and 99 lie just inside its corners, those at 79 and 101 just outside, so an error of two
  // pixels in scale or offset fails.
  block->setPosition(40, 40);
  scene()->addChild(block);
  renderer_->beginFrame(Size{160.f, 240.f}, Color4F::BLACK);
  scene()->visit(renderer_.get(), AffineTransform::IDENTITY, VISIT_TRANSFORM_DIRTY);
  renderer_->endFrame();
  EXPECT_TRUE(near(renderer_->readPixel(81, 81), Color4B::GREEN, 1));
  EXPECT_TRUE(near(renderer_->readPixel(99, 99), Color4B::GREEN, 1));
  EXPECT_TRUE(near(renderer_->readPixel(101, 101), Color4B::BLACK, 1));
  EXPECT_TRUE(near(renderer_->readPixel(79, 79), Color4B::BLACK, 1));
}

TEST_F(GLFixture, FrameStatsCountTheFrameAndTheResidentTextureBytes) {
  auto a = solidTexture(16, 16, Color4B::WHITE);
  for (int i = 0; i < 10; ++i) {
    Sprite* s = Sprite::createWithTexture(a.get());
    s->setPosition(50, 50);
    scene()->addChild(s);
  }
  render();
  const FrameStats stats = renderer_->getFrameStats();
  EXPECT_EQ(stats.drawCalls, 1u);
  EXPECT_EQ(stats.quads, 10u);
  // Four vertices for each of the ten quads; all ten share one texture and so fit in one draw.
  EXPECT_EQ(stats.vertices, 40u);
  // A lower bound of 1024 bytes, since other textures may be resident as well; the exact figure is
  // compared with the texture class's own total.
  EXPECT_GE(stats.textureBytes, 16u * 16u * 4u);
  EXPECT_EQ(stats.textureBytes, Texture2D::getTotalBytes());
}

TEST_F(GLFixture, ALostContextIsRebuiltAndAnnounced) {
  auto texture = solidTexture(8, 8, Color4B{0, 255, 0, 255});
  Sprite* sprite = Sprite::createWithTexture(texture.get());
  sprite->setPosition(100, 100);
  sprite->setScale(4.f);
  sprite->setGLProgramState(GLProgramState::create(
      ShaderCache::getInstance()->getGLProgram(ShaderCache::POSITION_TEXTURE_GREY_SCALE)));
  scene()->addChild(sprite);
  const Color4B before = at(render(), 100, 100);

  int announced = 0;
  auto* listener =
      EventListenerCustom::create(EVENT_RENDERER_RECREATED, [&](EventCustom*) { ++announced; });
  Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);

  ASSERT_TRUE(tessaroam::test::GLTestContext::recreate());
  // Has to follow recreate(): the objects are built in whichever context is current, and the old
  // one is gone by now.
  renderer_->recreateDeviceObjects();
  EXPECT_EQ(announced, 1);
  EXPECT_NE(texture->getName(), 0u);
  const Color4B after = at(render(), 100, 100);
  EXPECT_TRUE(near(after, before, 1)) << str(before) << " then " << str(after);
  // Green through the grey-scale program: a mid grey, so the program really was rebuilt.
  EXPECT_TRUE(near(after, {150, 150, 150, 255}, 3)) << str(after);
}

TEST_F(GLFixture, GLObjectsAreFreedOnlyWhileTheSurfaceSaysTheContextIsAlive) {
  const std::uint8_t pixels[4 * 4 * 4] = {};
  for (const bool alive : {true, false}) {
    SCOPED_TRACE(alive ? "context alive" : "context lost");
    std::string error;
    // The old renderer is destroyed before its successor is created, so the two never exist side
    // by side.
    renderer_.reset();
    renderer_.reset(GLRenderer::create(&error));
    ASSERT_TRUE(renderer_) << error;
    renderer_->setSurface(&surface_);
    const GLuint texture = renderer_->createTexture(4, 4, pixels, TextureFilter::LINEAR);
    ASSERT_EQ(glIsTexture(texture), GL_TRUE);
    // Set just before the reset because the destructor is what consults it. The real context stays
    // current in both passes, which is why glIsTexture can still answer afterwards.
    surface_.contextAlive = alive;
    renderer_.reset();
    // A lost context took its objects along; the names must not be touched, so this one stays.
    EXPECT_EQ(glIsTexture(texture) == GL_TRUE, !alive);
    // Frees the texture that the "lost" pass left behind. In the other pass the name is already
    // unused, and GL silently ignores it.
    glDeleteTextures(1, &texture);
    surface_.contextAlive = true;
  }
  std::string error;
  // The loop ends with no renderer, so the fixture is given a working one again.
  renderer_.reset(GLRenderer::create(&error));
  ASSERT_TRUE(renderer_) << error;
}

}  // namespace
}  // namespace engine::test
