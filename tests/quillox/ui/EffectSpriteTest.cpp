/*
 * Renders sprites in a real GL context and judges the effects by the pixels and quad counts that
 * result. An Effect carries the shader state; setEffect draws the sprite itself with it, while
 * addEffect draws additional copies below or above the sprite according to their order. The cases
 * also cover a lost context and shaders that cannot be used.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/RenderEvents.h"
#include "engine/storage/FileSystem.h"
#include "quillox/ui/EffectSprite.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestEnvironment.h"

namespace quillox::test {
namespace {

using engine::Color4B;

// Real pixels: a pure red picture drawn with the packaged grey-scale shader comes out grey.
class EffectSpriteTest : public engine::test::GLFixture {
 protected:
  void SetUp() override {
    GLFixture::SetUp();
    auto* files = engine::FileSystem::getInstance();
    // The file system is shared by the whole process, so its search paths are kept here and put
    // back in TearDown.
    savedPaths_ = files->getSearchPaths();
    files->setSearchPaths({TESSAROAM_RESOURCE_DIR});
  }
  void TearDown() override {
    GLFixture::TearDown();
    engine::FileSystem::getInstance()->setSearchPaths(savedPaths_);
  }
  EffectSprite* redSprite(float x, float y) {
    // The member holds the latest texture; a second call in the same test replaces it.
    red_ = engine::test::solidTexture(40, 40, {255, 0, 0, 255});
    EffectSprite* sprite = EffectSprite::create(red_.get());
    sprite->setPosition(x, y);
    scene()->addChild(sprite);
    return sprite;
  }
  // Equal channels alone would also accept black and white, so the range from 40 to 120 rules out
  // an empty background. A common luma weight of 0.299, for example, turns pure red into 255 *
  // 0.299, about 76.
  static bool isGrey(const Color4B& c) {
    return std::abs(c.r - c.g) <= 2 && std::abs(c.g - c.b) <= 2 && c.r > 40 && c.r < 120;
  }

  engine::RefPtr<engine::Texture2D> red_;
  std::vector<std::string> savedPaths_;
};

TEST_F(EffectSpriteTest, TheGreyScaleEffectGreysThePictureAndNullBringsTheColourBack) {
  engine::RefPtr<Effect> grey = Effect::create(EffectSprite::GREY_SCALE_SHADER);
  ASSERT_TRUE(grey);
  ASSERT_TRUE(grey->getGLProgramState());
  EXPECT_TRUE(grey->getGLProgramState()->getGLProgram()->isLinked());
  EffectSprite* sprite = redSprite(100.f, 100.f);
  engine::Image plain = render();
  EXPECT_TRUE(engine::test::near(at(plain, 100, 100), {255, 0, 0, 255}, 2))
      << engine::test::str(at(plain, 100, 100));

  sprite->setEffect(grey.get());
  engine::GLProgramState* state = sprite->getGLProgramState();
  // The sprite uses the effect's own program state, not a copy, so the pointers can be compared.
  EXPECT_EQ(state, grey->getGLProgramState());
  sprite->setEffect(grey.get());
  EXPECT_EQ(sprite->getGLProgramState(), state) << "the same effect again changes nothing";
  engine::Image greyed = render();
  EXPECT_TRUE(isGrey(at(greyed, 100, 100))) << engine::test::str(at(greyed, 100, 100));
  // The 40 by 40 picture placed at (100, 100) does not reach this point, which must keep the black
  // background.
  EXPECT_TRUE(engine::test::near(at(greyed, 10, 10), {0, 0, 0, 255}, 2)) << "only the picture";

  sprite->setEffect(nullptr);
  engine::Image back = render();
  EXPECT_TRUE(engine::test::near(at(back, 100, 100), {255, 0, 0, 255}, 2))
      << engine::test::str(at(back, 100, 100));
}

TEST_F(EffectSpriteTest, TheEffectSurvivesALostContext) {
  engine::RefPtr<Effect> grey = Effect::create(EffectSprite::GREY_SCALE_SHADER);
  ASSERT_TRUE(grey);
  EffectSprite* sprite = redSprite(100.f, 100.f);
  sprite->setEffect(grey.get());
  // Confirms that the effect worked beforehand, so a failure further down points to the context
  // change.
  ASSERT_TRUE(isGrey(at(render(), 100, 100)));

  // The new context has to exist before the renderer can rebuild its objects in it.
  ASSERT_TRUE(tessaroam::test::GLTestContext::recreate());
  // Rebuilds the engine's own objects and announces "event_renderer_recreated".
  renderer_->recreateDeviceObjects();
  // The test still holds the same effect, so its program must have been rebuilt in place.
  EXPECT_TRUE(grey->getGLProgramState()->getGLProgram()->isLinked());
  engine::Image after = render();
  EXPECT_TRUE(isGrey(at(after, 100, 100))) << engine::test::str(at(after, 100, 100));
}

TEST_F(EffectSpriteTest, ExtraEffectsDrawBelowAndAboveInTheirOrder) {
  engine::RefPtr<Effect> grey = Effect::create(EffectSprite::GREY_SCALE_SHADER);
  ASSERT_TRUE(grey);
  EffectSprite* sprite = redSprite(100.f, 100.f);
  // Drawn after the sprite itself, the grey copy covers the red one.
  sprite->addEffect(grey.get(), 1);
  EXPECT_TRUE(isGrey(at(render(), 100, 100)));
  // Counts the sprite and its one effect copy, as the base for the comparison below.
  const auto drawsWithOne = renderer_->getFrameStats().quads;
  // Drawn before it, the red sprite covers the grey copy.
  EffectSprite* other = redSprite(200.f, 200.f);
  other->addEffect(grey.get(), -1);
  // The same effect may be added twice; each entry counts and is drawn separately.
  other->addEffect(grey.get(), -5);
  EXPECT_EQ(other->getEffectCount(), 2u);
  engine::Image frame = render();
  EXPECT_TRUE(engine::test::near(at(frame, 200, 200), {255, 0, 0, 255}, 2));
  // The second sprite adds its own quad and two effect copies, which makes three more.
  EXPECT_EQ(renderer_->getFrameStats().quads, drawsWithOne + 3);
  sprite->setVisible(false);
  render();
  // What remains are the second sprite's three quads, so hiding the first one removed its effect
  // copy as well.
  EXPECT_EQ(renderer_->getFrameStats().quads, 3u) << "a hidden sprite draws no effect";
}

TEST_F(EffectSpriteTest, AShaderThatIsMissingOrDoesNotBuildGivesNoEffect) {
  EXPECT_EQ(Effect::create("shaders/no_such.fsh"), nullptr);
  const std::string bad =
      (tessaroam::test::TestEnvironment::makeTempDir("effect") / "bad.fsh").string();
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before Effect::create reads it.
  std::ofstream(bad) << "void main() { this is not glsl; }";
  EXPECT_EQ(Effect::create(bad), nullptr);
  EffectSprite* sprite = redSprite(100.f, 100.f);
  // Clearing an effect that was never set is allowed, and the sprite still draws in plain red.
  sprite->setEffect(nullptr);
  EXPECT_TRUE(engine::test::near(at(render(), 100, 100), {255, 0, 0, 255}, 2));
}

}  // namespace
}  // namespace quillox::test
