/*
 * Checks what sprites, a nine-slice and colour layers put on screen by drawing small scenes and
 * reading single pixels back. The drawing tests build textures whose texels are known, place nodes
 * in the fixture's scene, call render() with a clear colour and compare points of the returned
 * image, with a small margin for 8-bit rounding. Nodes have to be in the scene before render(),
 * and the frame statistics are read after it because they describe the frame just drawn.
 * DensePicture also changes the search paths and resolution order of the shared FileSystem, which
 * its TearDown puts back.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/render/LayerColor.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/storage/FileSystem.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestEnvironment.h"

namespace engine::test {
namespace {

struct TintCase {
  // Becomes part of the test's name, so it must be unique among the cases and hold only letters,
  // digits and underscores, as GoogleTest demands.
  const char* name;
  Color4B texel;  // straight
  Color3B color;  // node colour
  std::uint8_t opacity;
  // Components run from 0 to 1 here, while the texel and the expected pixel run from 0 to 255.
  Color4F background;
  Color4B expected;  // what the frame shows
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const TintCase& c, std::ostream* os) { *os << c.name; }

class SpriteTint : public GLFixture, public testing::WithParamInterface<TintCase> {};

TEST_P(SpriteTint, ColourAndOpacityReachThePixels) {
  const TintCase& c = GetParam();
  auto texture = solidTexture(16, 16, c.texel);
  Sprite* sprite = Sprite::createWithTexture(texture.get());
  sprite->setPosition(100.f, 100.f);
  // 16 texels at scale 4 cover 64 pixels, from 68 to 132 around the centre at 100. The sample at
  // 100 is well inside and the one at 10 well outside.
  sprite->setScale(4.f);
  sprite->setColor(c.color);
  sprite->setOpacity(c.opacity);
  scene()->addChild(sprite);

  const Image frame = render(c.background);
  const Color4B inside = at(frame, 100.f, 100.f);
  EXPECT_TRUE(near(inside, c.expected, 3)) << str(inside) << " expected " << str(c.expected);
  const Color4B outside = at(frame, 10.f, 10.f);
  // A pixel the sprite does not touch has to keep the clear colour, so a tint or opacity that
  // leaked into the background would show here.
  EXPECT_TRUE(near(outside, Color4B(c.background), 1)) << str(outside);
}

// Each expected value is texel times node colour times opacity, blended over the background. For
// "colour_times_texel" red is 200 * 128 / 255, about 100, while green and blue are multiplied by
// 255 / 255 and stay 100 and 50. For "half_opacity_over_blue" the sprite adds 128 to each channel
// and the background keeps 127/255 of its blue, so blue is 128 + 127 = 255.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteTint,
    testing::Values(
        TintCase{"opaque_white",
                 {255, 255, 255, 255},
                 Color3B::WHITE,
                 255,
                 {0, 0, 0, 1},
                 {255, 255, 255, 255}},
        TintCase{
            "tinted_red", {255, 255, 255, 255}, {255, 0, 0}, 255, {0, 0, 0, 1}, {255, 0, 0, 255}},
        TintCase{"half_opacity_over_blue",
                 {255, 255, 255, 255},
                 Color3B::WHITE,
                 128,
                 {0, 0, 1, 1},
                 {128, 128, 255, 255}},
        // A half-transparent texel (premultiplied on upload) over white keeps its hue.
        TintCase{"translucent_texel",
                 {255, 0, 0, 128},
                 Color3B::WHITE,
                 255,
                 {1, 1, 1, 1},
                 {255, 127, 127, 255}},
        TintCase{"colour_times_texel",
                 {200, 100, 50, 255},
                 {128, 255, 255},
                 255,
                 {0, 0, 0, 1},
                 {100, 100, 50, 255}},
        TintCase{
            "invisible", {255, 255, 255, 255}, Color3B::WHITE, 0, {0, 1, 0, 1}, {0, 255, 0, 255}}),
    [](const testing::TestParamInfo<TintCase>& info) { return info.param.name; });

TEST_F(GLFixture, ContextIsOpenGLES) {
  // rfind with position 0 can match only at the very start, so this is a prefix test: 0 means the
  // version string begins with "OpenGL ES", and npos means it does not.
  EXPECT_EQ(tessaroam::test::GLTestContext::version().rfind("OpenGL ES", 0), 0u)
      << tessaroam::test::GLTestContext::version();
}

TEST_F(GLFixture, CascadedOpacityOfAParentReachesTheChild) {
  auto texture = solidTexture(8, 8, Color4B::WHITE);
  Node* parent = Node::create();
  parent->setCascadeOpacityEnabled(true);
  // The opacity is set before the child is attached, so it has to reach a child that arrives
  // later. The sprite itself stays fully opaque and white: 255 * 64 / 255 gives the 64 expected
  // over black.
  parent->setOpacity(64);
  Sprite* sprite = Sprite::createWithTexture(texture.get());
  sprite->setPosition(50.f, 50.f);
  sprite->setScale(4.f);
  parent->addChild(sprite);
  scene()->addChild(parent);
  const Color4B p = at(render(), 50.f, 50.f);
  EXPECT_TRUE(near(p, {64, 64, 64, 255}, 3)) << str(p);
}

TEST_F(GLFixture, MissingImageMakesASpriteThatDrawsNothing) {
  Sprite* sprite = Sprite::create("no/such/image.png");
  // A missing file still gives a usable node, without a texture and with an empty size, so callers
  // can position, scale and add it as usual.
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getTexture(), nullptr);
  EXPECT_EQ(sprite->getContentSize(), Size::ZERO);
  sprite->setPosition(100.f, 100.f);
  sprite->setScale(10.f);
  scene()->addChild(sprite);
  const Image frame = render(Color4F{0.f, 0.f, 1.f, 1.f});
  // A margin of 0 asks for the exact clear colour: nothing at all may have been blended over it.
  EXPECT_TRUE(near(at(frame, 100.f, 100.f), {0, 0, 255, 255}, 0));
  EXPECT_EQ(renderer_->getFrameStats().drawCalls, 0u);
}

TEST_F(GLFixture, FlipsMirrorTheTexture) {
  // Left half red, right half green; flipped, green is on the left.
  std::vector<std::uint8_t> pixels(8 * 4 * 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      // Rows are stored one after another with four bytes per pixel, so pixel (x, y) starts at
      // byte (y * 8 + x) * 4.
      std::uint8_t* p = &pixels[(y * 8 + x) * 4];
      p[0] = x < 4 ? 255 : 0, p[1] = x < 4 ? 0 : 255, p[2] = 0, p[3] = 255;
    }
  RefPtr<Texture2D> texture(Texture2D::createWithData(pixels.data(), 8, 4));
  // Nearest sampling keeps the border between red and green hard instead of mixing the two colours
  // across it.
  texture->setAliasTexParameters();
  Sprite* plain = Sprite::createWithTexture(texture.get());
  plain->setPosition(80.f, 100.f);
  // 8 texels at scale 10 are 80 pixels wide: this sprite spans 40 to 120 with its colours meeting
  // at 80, the flipped one 180 to 260 with its colours meeting at 220. The samples lie 20 pixels
  // to either side of those borders.
  plain->setScale(10.f);
  Sprite* flipped = Sprite::createWithTexture(texture.get());
  flipped->setPosition(220.f, 100.f);
  flipped->setScale(10.f);
  flipped->setFlippedX(true);
  scene()->addChild(plain);
  scene()->addChild(flipped);
  const Image frame = render();
  EXPECT_TRUE(near(at(frame, 60.f, 100.f), {255, 0, 0, 255}, 2));
  EXPECT_TRUE(near(at(frame, 100.f, 100.f), {0, 255, 0, 255}, 2));
  EXPECT_TRUE(near(at(frame, 200.f, 100.f), {0, 255, 0, 255}, 2));
  EXPECT_TRUE(near(at(frame, 240.f, 100.f), {255, 0, 0, 255}, 2));
}

// A picture (4 × 2, red) and the same name in a 2× resolution folder (8 × 4: its first two pixel
// columns green, the rest blue). The sprite must keep the plain picture's size in points and
// show the dense texels: one point of green, then blue.
class DensePicture : public GLFixture {
 protected:
  void SetUp() override {
    GLFixture::SetUp();
    root_ = tessaroam::test::TestEnvironment::makeTempDir("dense");
    ASSERT_TRUE(writePng((root_ / "pic.png").string(), 4, 2, Color4B::RED));
    std::vector<std::uint8_t> pixels(8 * 4 * 4);
    for (int i = 0; i < 8 * 4; ++i) {
      std::uint8_t* p = &pixels[i * 4];
      // i % 8 is the column, so columns 0 and 1 are green in every row and columns 2 to 7 blue.
      p[0] = 0, p[1] = i % 8 < 2 ? 255 : 0, p[2] = i % 8 < 2 ? 0 : 255, p[3] = 255;
    }
    std::filesystem::create_directories(root_ / "2x");
    Image dense;
    ASSERT_TRUE(dense.initWithRawData(pixels.data(), 8, 4, false) &&
                dense.saveToFile((root_ / "2x/pic.png").string()));
    files_ = FileSystem::getInstance();
    savedPaths_ = files_->getSearchPaths();
    // Replaces the whole list rather than adding to it, so "pic.png" can be found only in this
    // test's folder.
    files_->setSearchPaths({root_.string()});
    files_->setResolutionOrder({{"2x", 2.f}});
  }
  void TearDown() override {
    // The order goes back to empty, not to a saved value; only the search paths were remembered in
    // SetUp.
    files_->setResolutionOrder({});
    files_->setSearchPaths(savedPaths_);
    GLFixture::TearDown();
  }
  std::filesystem::path root_;
  FileSystem* files_ = nullptr;
  std::vector<std::string> savedPaths_;
};

TEST_F(DensePicture, KeepsThePlainPicturesSizeAndShowsTheDenseTexels) {
  Sprite* sprite = Sprite::create("pic.png");
  ASSERT_NE(sprite, nullptr);
  ASSERT_NE(sprite->getTexture(), nullptr);
  // Eight pixels wide shows that the file from "2x" was loaded; divided by the content scale of 2
  // they give the 4 points checked below.
  EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 8);
  EXPECT_FLOAT_EQ(sprite->getTexture()->getContentScale(), 2.f);
  EXPECT_EQ(sprite->getContentSize(), (Size{4.f, 2.f}));
  sprite->getTexture()->setAliasTexParameters();
  sprite->setAnchorPoint(Vec2::ZERO);
  sprite->setPosition(40.f, 40.f);
  // One point is 10 pixels, and with the anchor at the lower left the sprite starts at 40. Its
  // green point covers 40 to 50 and blue 50 to 80, hence the samples at 45 and 55.
  sprite->setScale(10.f);
  // A nine-slice of the same picture stretched to twice its width keeps the green column at
  // the left corner (corners are a third of the region in points: 4/3 points, of which the
  // first point is green).
  auto* sliced = Scale9Sprite::create("pic.png");
  ASSERT_NE(sliced, nullptr);
  sliced->setRenderingType(Scale9Sprite::RenderingType::SLICE);
  sliced->setAnchorPoint(Vec2::ZERO);
  sliced->setContentSize({8.f, 2.f});
  sliced->setPosition(40.f, 100.f);
  // 8 points at scale 10 span 40 to 120. The sample at 45 is half a point into the left corner,
  // and the one at 115 is half a point from the right end.
  sliced->setScale(10.f);
  scene()->addChild(sprite);
  scene()->addChild(sliced);
  const Image frame = render();
  EXPECT_TRUE(near(at(frame, 45.f, 50.f), {0, 255, 0, 255}, 2)) << str(at(frame, 45.f, 50.f));
  EXPECT_TRUE(near(at(frame, 55.f, 50.f), {0, 0, 255, 255}, 2)) << str(at(frame, 55.f, 50.f));
  // The sprite ends at 4 points: 40 pixels at scale 10.
  EXPECT_TRUE(near(at(frame, 78.f, 50.f), {0, 0, 255, 255}, 2));
  EXPECT_TRUE(near(at(frame, 82.f, 50.f), {0, 0, 0, 255}, 2)) << str(at(frame, 82.f, 50.f));
  EXPECT_TRUE(near(at(frame, 45.f, 110.f), {0, 255, 0, 255}, 2)) << str(at(frame, 45.f, 110.f));
  EXPECT_TRUE(near(at(frame, 115.f, 110.f), {0, 0, 255, 255}, 2));
}

TEST_F(GLFixture, ColorLayerCoversTheWindowWithItsColour) {
  scene()->addChild(LayerColor::create(Color4B{0, 0, 0, 127}));
  const Image frame = render(Color4F{1.f, 1.f, 1.f, 1.f});
  // Points near two opposite corners and one between them, so a layer that is too small or
  // misplaced is noticed. Alpha 127 leaves 128/255 of the white, which is 128.
  for (auto [x, y] : {std::pair{1.f, 1.f}, {160.f, 240.f}, {318.f, 478.f}})
    EXPECT_TRUE(near(at(frame, x, y), {128, 128, 128, 255}, 2)) << x << "," << y;
}

// An opaque window-sized layer first replaces the colour clear and draws without blending; a
// translucent one must still show the clear colour through it.
TEST_F(GLFixture, AnOpaqueCoverAndATranslucentLayerShowTheRightColours) {
  scene()->addChild(LayerColor::create(Color4B{0, 0, 255, 255}));
  auto texture = solidTexture(8, 8, Color4B{255, 255, 255, 128});
  Sprite* sprite = Sprite::createWithTexture(texture.get());
  sprite->setPosition(100.f, 100.f);
  sprite->setScale(4.f);
  scene()->addChild(sprite);
  Image frame = render(Color4F{1.f, 0.f, 0.f, 1.f});
  EXPECT_TRUE(near(at(frame, 10.f, 10.f), Color4B{0, 0, 255, 255}, 1))
      << str(at(frame, 10.f, 10.f));
  EXPECT_TRUE(near(at(frame, 100.f, 100.f), Color4B{128, 128, 255, 255}, 3))
      << str(at(frame, 100.f, 100.f));
  // Only the blue layer counts as opaque; the sprite's translucent texels still need blending,
  // giving 128 + 0 for red and green and 128 + 127 for blue.
  EXPECT_EQ(renderer_->getFrameStats().opaqueDrawCalls, 1u);

  // Dropping the scene makes the next scene() call start an empty one, so the opaque layer cannot
  // hide the clear colour in the second frame.
  scene_ = nullptr;
  scene()->addChild(LayerColor::create(Color4B{0, 0, 255, 128}));
  frame = render(Color4F{1.f, 0.f, 0.f, 1.f});
  // Alpha 128 adds 128 of blue and leaves 127/255 of the red clear colour. A result without red
  // would mean the clear was skipped for a layer that does not hide it.
  EXPECT_TRUE(near(at(frame, 10.f, 10.f), Color4B{127, 0, 128, 255}, 3))
      << str(at(frame, 10.f, 10.f));
}

}  // namespace
}  // namespace engine::test
