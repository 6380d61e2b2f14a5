#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/render/DrawNode.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/LayerColor.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TexturePageGroup.h"
#include "engine/storage/FileSystem.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestEnvironment.h"

namespace engine::test {
namespace {

using tessaroam::test::TestEnvironment;

// Pictures of different sizes and colours, with translucent discs in some, so that edges,
// filtering and blending all show whether a page gives the same pixels as a picture's own
// texture.
struct Picture {
  const char* name;
  int w, h;
  Color4B color;
  bool disc;
};
constexpr Picture kPictures[] = {
    {"red.png", 24, 16, {230, 20, 20, 255}, false},
    {"green_disc.png", 32, 32, {20, 200, 60, 200}, true},
    {"blue.png", 10, 40, {30, 40, 220, 255}, false},
    {"yellow_disc.png", 17, 23, {240, 220, 30, 255}, true},
    {"white.png", 8, 8, {255, 255, 255, 128}, false},
};

// How two frames of one size differ: the largest channel difference (colour only) and how many
// pixels differ by more than `tolerance`.
struct PixelDifference {
  int largest = 0;
  int over = 0;
};
PixelDifference compare(const Image& a, const Image& b, int tolerance) {
  PixelDifference out;
  for (int y = 0; y < a.getHeight(); ++y)
    for (int x = 0; x < a.getWidth(); ++x) {
      const Color4B p = a.getPixel(x, y), q = b.getPixel(x, y);
      const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
      out.largest = std::max(out.largest, d);
      if (d > tolerance) ++out.over;
    }
  return out;
}

class TexturePageGroupTest : public GLFixture {
 protected:
  void SetUp() override {
    GLFixture::SetUp();
    dir_ = TestEnvironment::makeTempDir("pages");
    for (const Picture& p : kPictures)
      ASSERT_TRUE(writePng((dir_ / p.name).string(), p.w, p.h, p.color, p.disc));
    saved_ = FileSystem::getInstance()->getSearchPaths();
    FileSystem::getInstance()->addSearchPath(dir_.string(), true);
  }
  void TearDown() override {
    GLFixture::TearDown();
    FileSystem::getInstance()->setSearchPaths(saved_);
  }
  std::vector<std::string> files() const {
    std::vector<std::string> out;
    for (const Picture& p : kPictures) out.emplace_back(p.name);
    return out;
  }
  // The pictures as sprites, scaled up, turned and flipped so that filtering crosses their
  // edges; one shows a part of its picture through a frame. Two colour layers (one opaque, one
  // translucent) and a few shapes lie among them, as a picture's frame, a board's grid or a
  // badge would. `spread` scales
  // their places (a frame of fewer points).
  void addSprites(float spread = 1.f) {
    float x = 40.f;
    int i = 0;
    for (const Picture& p : kPictures) {
      Sprite* sprite = Sprite::create(p.name);
      sprite->setPosition(x * spread, (120.f + 30.f * static_cast<float>(i % 2)) * spread);
      sprite->setScale(1.7f);
      sprite->setRotation(i == 2 ? 17.f : 0.f);
      sprite->setFlippedX(i == 3);
      scene()->addChild(sprite);
      if (i == 1 || i == 3) {
        auto* layer = LayerColor::create(
            i == 1 ? Color4B{250, 240, 10, 120} : Color4B{5, 90, 200, 255}, 30.f, 14.f);
        layer->setPosition(x * spread - 8.f, (100.f + 20.f * static_cast<float>(i)) * spread);
        scene()->addChild(layer);
      }
      if (i == 3) {
        // Shapes, as a badge or a progress ring would draw them.
        auto* shapes = DrawNode::create();
        shapes->drawSolidCircle({x * spread, 60.f * spread}, 9.f * spread, 0.f, 20,
                                Color4F{0.9f, 0.3f, 0.6f, 1.f});
        shapes->drawTriangle({x * spread - 12.f, 50.f * spread}, {x * spread + 14.f, 52.f * spread},
                             {x * spread, 75.f * spread}, Color4F{0.1f, 0.8f, 0.8f, 0.5f});
        scene()->addChild(shapes);
      }
      x += 55.f;
      ++i;
    }
    Sprite* part = Sprite::createWithSpriteFrame(
        SpriteFrame::create("green_disc.png", Rect{4.f, 6.f, 20.f, 12.f}));
    part->setPosition(160.f * spread, 300.f * spread);
    part->setScale(3.f);
    scene()->addChild(part);
  }

  std::filesystem::path dir_;
  std::vector<std::string> saved_;
};

TEST_F(TexturePageGroupTest, SpritesFromAPageShowTheSamePixelsAsFromTheirOwnTextures) {
  addSprites();
  const Image own = render(Color4F{0.2f, 0.3f, 0.4f, 1.f});
  const std::uint32_t ownCalls = renderer_->getFrameStats().drawCalls;

  scene_ = nullptr;
  TextureCache::getInstance()->removeAllTextures();
  RefPtr<TexturePageGroup> pages(TexturePageGroup::create("test"));
  ASSERT_EQ(pages->addImages(files()), 5);
  EXPECT_EQ(pages->getPageCount(), 1u);
  addSprites();
  for (Node* child : scene()->getChildren()) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) continue;
    EXPECT_EQ(sprite->getTexture(), pages->getPage(0));
    EXPECT_NE(sprite->getTexturePath().find(dir_.string()), std::string::npos);
  }
  const Image packed = render(Color4F{0.2f, 0.3f, 0.4f, 1.f});
  // Five pictures, a part of one and two layers in eight draws; one of them touches nothing
  // drawn since the last draw of its texture and shares its call.
  EXPECT_EQ(ownCalls, 7u);
  EXPECT_EQ(renderer_->getFrameStats().drawCalls, 1u);

  ASSERT_EQ(own.getWidth(), packed.getWidth());
  const PixelDifference difference = compare(own, packed, 2);
  EXPECT_EQ(difference.over, 0) << "largest difference " << difference.largest;
}

// Pictures of a resolution folder ("2x/") beside the plain ones, drawn on windows of one and
// two pixels per point: a page must show a dense picture at its size in points, with the
// pixels its own texture gives. One picture has no dense copy, so the plain and the dense
// pictures need pages of their own.
struct DensityCase {
  const char* name;
  bool densePictures;
  float pixelsPerPoint;
};
void PrintTo(const DensityCase& c, std::ostream* os) { *os << c.name; }

class TexturePageDensityTest : public TexturePageGroupTest,
                               public testing::WithParamInterface<DensityCase> {
 protected:
  static constexpr const char* kPlainOnly = "green_disc.png";

  void SetUp() override {
    TexturePageGroupTest::SetUp();
    if (!GetParam().densePictures) return;
    std::filesystem::create_directories(dir_ / "2x");
    for (const Picture& p : kPictures) {
      if (std::string(p.name) == kPlainOnly) continue;
      ASSERT_TRUE(writePng((dir_ / "2x" / p.name).string(), p.w * 2, p.h * 2, p.color, p.disc));
    }
    FileSystem::getInstance()->setResolutionOrder({{"2x", 2.f}});
  }
  void TearDown() override {
    FileSystem::getInstance()->setResolutionOrder({});
    TexturePageGroupTest::TearDown();
  }
  Image renderAtDensity() {
    const Size design{winSize().width / GetParam().pixelsPerPoint,
                      winSize().height / GetParam().pixelsPerPoint};
    renderer_->beginFrame(design, Color4F{0.2f, 0.3f, 0.4f, 1.f});
    scene()->visit(renderer_.get(), AffineTransform::IDENTITY, VISIT_TRANSFORM_DIRTY);
    renderer_->endFrame();
    Image image;
    EXPECT_TRUE(renderer_->captureFrame(image));
    return image;
  }
  std::vector<Size> spriteSizes() {
    std::vector<Size> sizes;
    for (Node* child : scene()->getChildren())
      if (dynamic_cast<Sprite*>(child)) sizes.push_back(child->getContentSize());
    return sizes;
  }
};

TEST_P(TexturePageDensityTest, APageShowsEachPictureAtItsSizeInPointsWithTheSamePixels) {
  const float spread = 1.f / GetParam().pixelsPerPoint;
  addSprites(spread);
  const std::vector<Size> ownSizes = spriteSizes();
  const Image own = renderAtDensity();
  for (std::size_t i = 0; i < std::size(kPictures); ++i)
    EXPECT_EQ(ownSizes[i],
              (Size{static_cast<float>(kPictures[i].w), static_cast<float>(kPictures[i].h)}))
        << kPictures[i].name;

  scene_ = nullptr;
  TextureCache::getInstance()->removeAllTextures();
  RefPtr<TexturePageGroup> pages(TexturePageGroup::create("density"));
  ASSERT_EQ(pages->addImages(files()), 5);
  EXPECT_EQ(pages->getPageCount(), GetParam().densePictures ? 2u : 1u);
  addSprites(spread);
  EXPECT_EQ(spriteSizes(), ownSizes);
  for (Node* child : scene()->getChildren()) {
    const auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) continue;
    EXPECT_TRUE(sprite->getTexture() == pages->getPage(0) ||
                sprite->getTexture() == pages->getPage(1));
  }
  const Image packed = renderAtDensity();

  ASSERT_EQ(own.getWidth(), packed.getWidth());
  const PixelDifference difference = compare(own, packed, 2);
  EXPECT_EQ(difference.over, 0) << "largest difference " << difference.largest;
}

INSTANTIATE_TEST_SUITE_P(
    Densities, TexturePageDensityTest,
    testing::Values(DensityCase{"plain pictures, two pixels per point", false, 2.f},
                    DensityCase{"dense pictures, one pixel per point", true, 1.f},
                    DensityCase{"dense pictures, two pixels per point", true, 2.f}),
    [](const testing::TestParamInfo<DensityCase>& info) {
      std::string name;
      for (const char* c = info.param.name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

TEST_F(TexturePageGroupTest, PagesGoWithTheScreenThatLoadedThem) {
  const std::size_t before = Texture2D::getLiveTextureCount();
  {
    RefPtr<TexturePageGroup> pages(TexturePageGroup::create("screen", 64));
    // A 64-texel page holds pictures up to 30 texels a side: two go on pages of their own
    // (or share), the tall one loads by itself when asked for.
    EXPECT_EQ(pages->addImages({"red.png", "white.png", "yellow_disc.png", "blue.png"}), 3);
    EXPECT_GE(pages->getPageCount(), 1u);
    EXPECT_FALSE(TextureCache::getInstance()->findPacked("blue.png"));
    EXPECT_TRUE(TextureCache::getInstance()->findPacked("red.png"));
    // A second group does not pack what the first holds.
    RefPtr<TexturePageGroup> other(TexturePageGroup::create("other"));
    EXPECT_EQ(other->addImages({"red.png", "green_disc.png"}), 1);
    other->releasePages();

    Sprite* sprite = Sprite::create("red.png");
    scene()->addChild(sprite);
    EXPECT_GT(Texture2D::getLiveTextureCount(), before);
    pages->releasePages();
    EXPECT_FALSE(TextureCache::getInstance()->findPacked("red.png"));
    // The sprite still shows its picture from the page it holds.
    EXPECT_TRUE(sprite->getTexture());
    EXPECT_EQ(sprite->getContentSize(), (Size{24.f, 16.f}));
  }
  // The screen closes: its sprites go (at the end of the frame), and the pages with them.
  scene_ = nullptr;
  PoolManager::getInstance().currentPool()->clear();
  TextureCache::getInstance()->removeUnusedTextures();
  EXPECT_EQ(Texture2D::getLiveTextureCount(), before);
  // After release the file loads as its own texture again.
  Sprite* again = Sprite::create("red.png");
  ASSERT_TRUE(again->getTexture());
  EXPECT_EQ(again->getTexture()->getPixelsWide(), 24);
}

// Background packing, as a splash does it while its logo plays: nothing is decoded or packed on
// the calling thread, the pictures are packed together once the last one is in (a missing file
// is skipped), and a group released before then packs nothing.
TEST_F(TexturePageGroupTest, PicturesDecodedInTheBackgroundArePackedOnceTheLastIsIn) {
  const auto pumpUntil = [](const auto& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      Director::getInstance()->getMainThreadQueue().runPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  };
  auto* cache = TextureCache::getInstance();
  {
    RefPtr<TexturePageGroup> pages(TexturePageGroup::create("splash"));
    int reported = -1;
    std::thread::id reportedOn;
    pages->addImagesAsync({"red.png", "missing.png", "green_disc.png"}, [&](int packed) {
      reported = packed;
      reportedOn = std::this_thread::get_id();
    });
    EXPECT_TRUE(pages->isLoading());
    EXPECT_FALSE(cache->findPacked("red.png"));
    EXPECT_EQ(cache->getTextureCount(), 0u);
    ASSERT_TRUE(pumpUntil([&] { return reported >= 0; }));
    EXPECT_EQ(reported, 2);
    EXPECT_EQ(reportedOn, std::this_thread::get_id());
    EXPECT_FALSE(pages->isLoading());
    ASSERT_TRUE(cache->findPacked("red.png"));
    EXPECT_EQ(cache->findPacked("green_disc.png")->page, cache->findPacked("red.png")->page);
    EXPECT_EQ(cache->getTextureCount(), 0u);
    pages->releasePages();
  }
  // Released (and let go of) while decoding: the load keeps the group until it ends, and packs
  // nothing.
  int reported = -1;
  {
    RefPtr<TexturePageGroup> pages(TexturePageGroup::create("closed"));
    pages->addImagesAsync({"blue.png", "white.png"}, [&](int packed) { reported = packed; });
    pages->releasePages();
  }
  ASSERT_TRUE(pumpUntil([&] { return reported >= 0; }));
  EXPECT_EQ(reported, 0);
  EXPECT_FALSE(cache->findPacked("blue.png"));
  EXPECT_EQ(cache->getPackedCount(), 0u);
}

// Grey copies made at packing time stand in for the greyscale shader: the same pixels (to
// rounding), drawn with the pictures' own program from their page.
TEST_F(TexturePageGroupTest, GreyCopiesDrawWhatTheGreyShaderDraws) {
  // The engine's built-in greyscale program: the same weights as the game's packaged shader.
  GLProgram* grey =
      ShaderCache::getInstance()->getGLProgram(ShaderCache::POSITION_TEXTURE_GREY_SCALE);
  ASSERT_NE(grey, nullptr);

  TexturePageGroup::Copies copies;
  copies.tag = "grey";
  copies.recolour = [](Image& image) { image.convertToGreyScale(); };
  copies.wanted = [](const std::string& file) { return file != "blue.png"; };
  RefPtr<TexturePageGroup> pages(TexturePageGroup::create("grey"));
  ASSERT_EQ(pages->addImages(files(), copies), 9);
  EXPECT_FALSE(
      TextureCache::getInstance()->findPacked(TexturePageGroup::copyName("blue.png", "grey")));

  // Scaled and turned, so that filtering mixes texels across the discs' soft edges.
  const auto place = [&](bool copy) {
    scene_ = nullptr;
    float x = 50.f;
    for (const Picture& p : kPictures) {
      if (std::string(p.name) == "blue.png") continue;
      Sprite* sprite =
          Sprite::create(copy ? TexturePageGroup::copyName(p.name, "grey") : std::string(p.name));
      ASSERT_NE(sprite, nullptr);
      ASSERT_EQ(sprite->getTexture(), pages->getPage(0));
      if (!copy) sprite->setGLProgramState(GLProgramState::getOrCreateWithGLProgram(grey));
      sprite->setPosition(x, 140.f);
      sprite->setScale(2.3f);
      sprite->setRotation(11.f);
      scene()->addChild(sprite);
      x += 70.f;
    }
  };
  place(false);
  const Image shaded = render(Color4F{0.2f, 0.3f, 0.4f, 1.f});
  place(true);
  const Image copied = render(Color4F{0.2f, 0.3f, 0.4f, 1.f});
  EXPECT_EQ(renderer_->getFrameStats().drawCalls, 1u);
  int greyPixels = 0;
  for (int y = 0; y < shaded.getHeight(); ++y)
    for (int x = 0; x < shaded.getWidth(); ++x) {
      const Color4B a = shaded.getPixel(x, y);
      greyPixels += a.r == a.g && a.g == a.b && a.r != 51 ? 1 : 0;
    }
  EXPECT_LE(compare(shaded, copied, 1).largest, 1);
  EXPECT_GT(greyPixels, 1000) << "the pictures were drawn, grey";
}

TEST_F(TexturePageGroupTest, AScreensFewPicturesMakeASmallPageNotAFullWidthShelf) {
  // A header picture and a board of small pieces: on one full-width shelf every piece would
  // sit beside the header with its height's worth of empty page below it.
  std::vector<Image> images(61);
  std::vector<std::pair<std::string, const Image*>> named;
  std::size_t texels = 0;
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int w = i == 0 ? 200 : 20, h = i == 0 ? 100 : 20;
    const std::vector<std::uint8_t> pixels = solidPixels(w, h, Color4B{200, 100, 50, 255});
    ASSERT_TRUE(images[i].initWithRawData(pixels.data(), w, h, true));
    named.emplace_back("generated-" + std::to_string(i), &images[i]);
    texels += static_cast<std::size_t>(w + 2) * (h + 2);
  }
  RefPtr<TexturePageGroup> pages(TexturePageGroup::create("board"));
  ASSERT_EQ(pages->addDecodedImages(named), 61);
  ASSERT_EQ(pages->getPageCount(), 1u);
  EXPECT_LE(pages->getPageBytes(), texels * 4 * 3 / 2);
  // The pictures are where the sprites look for them, at their own sizes.
  Sprite* header = Sprite::create("generated-0");
  EXPECT_EQ(header->getTexture(), pages->getPage(0));
  EXPECT_EQ(header->getContentSize(), (Size{200.f, 100.f}));
}

TEST_F(TexturePageGroupTest, OpaquePicturesOnASharedPageStillDrawWithoutBlending) {
  RefPtr<TexturePageGroup> pages(TexturePageGroup::create("opaque"));
  ASSERT_EQ(pages->addImages({"red.png", "blue.png", "white.png"}), 3);
  for (const char* name : {"red.png", "blue.png"}) {
    Sprite* sprite = Sprite::create(name);
    sprite->setPosition(100.f, 100.f);
    scene()->addChild(sprite);
  }
  render();
  EXPECT_EQ(renderer_->getFrameStats().opaqueDrawCalls, 1u);
  Sprite* translucent = Sprite::create("white.png");
  translucent->setPosition(100.f, 100.f);
  scene()->addChild(translucent);
  render();
  EXPECT_EQ(renderer_->getFrameStats().opaqueDrawCalls, 0u);
  EXPECT_EQ(renderer_->getFrameStats().drawCalls, 1u);
}

}  // namespace
}  // namespace engine::test
