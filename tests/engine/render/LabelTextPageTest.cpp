/*
 * Compares labels whose bitmaps sit on shared texture pages with the same labels drawn from
 * textures of their own. The pixel tests draw through a GL renderer and read frames back; the slot
 * and batching tests use a NullRenderer or no drawing at all, and look at draw calls, slots and
 * pages. TextPageAtlas::shared() keeps its on/off switch between tests, so both fixtures that flip
 * it switch it on again in TearDown().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/Label.h"
#include "engine/render/TextPageAtlas.h"
#include "engine/render/null/NullRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::test {
namespace {

const std::string& font() { return Label::getDefaultFontPath(); }

// Texts of a screen's labels: counters, a title, glyphs that reach the bitmap's edges.
const std::vector<std::string> kTexts = {"2", "5", "Level 12", "Wq|", "jÅy", "99:59", "Score"};

struct LookCase {
  // Printed on failure and used as the suffix of the generated test's name, so it must be unique
  // and hold just letters, digits and underscores: 1.5 is written 1_5.
  const char* name;
  // Pixels per design point; the design size is the window size divided by it.
  float contentScale;
  int outline;
  bool shadow;
  float nodeScale;  // 1: texels on pixels; otherwise filtered
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

// Labels drawn from a shared page look exactly as the same labels drawn from textures of
// their own, packed tight on the page and on the screen.
class LabelOnTextPage : public GLFixture, public testing::WithParamInterface<LookCase> {
 protected:
  void TearDown() override {
    TextPageAtlas::shared().setEnabled(true);
    GLFixture::TearDown();
  }
  // Lays out 14 labels in rows from the bottom left, draws one frame and returns it. Positions
  // depend on the parameter and the measured label sizes alone, so two calls differ in nothing but
  // where the texels come from.
  Image drawLabels(bool pages) {
    const LookCase& c = GetParam();
    // scene() makes a new scene when this is null; otherwise the second call would draw its labels
    // on top of those of the first.
    scene_ = nullptr;
    TextPageAtlas::shared().setEnabled(pages);
    const float s = c.contentScale;
    const Size design{winSize().width / s, winSize().height / s};
    std::vector<Label*> labels;
    float x = 4.f, y = 6.f, rowHeight = 0.f;
    // Two rounds through seven texts. Seven is odd, so i and i + 7 differ in parity and each text
    // appears once in each colour.
    for (std::size_t i = 0; i < 2 * kTexts.size(); ++i) {
      // Sizes in points shrink as the scale grows, but in pixels they still rise: at scale 2 the
      // size 21 becomes 14 points, which is 28 pixels.
      Label* label = Label::createWithTTF(kTexts[i % kTexts.size()], font(),
                                          (i % 3 == 0 ? 13.f : 21.f) * 2.f / (1.f + s));
      if (c.outline > 0) label->enableOutline(Color4B{20, 40, 200, 255}, c.outline);
      if (c.shadow) label->enableShadow(Color4B{0, 0, 0, 160}, Size{2.f, -2.f}, 1);
      label->setTextColor(i % 2 ? Color4B{255, 230, 80, 255} : Color4B::WHITE);
      label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
      label->setScale(c.nodeScale);
      // getContentSize() leaves the node's own scale out, so it is applied here; at 1.7 a 20-point
      // wide label takes 34.
      const Size size = label->getContentSize() * c.nodeScale;
      // Each one touching the last, rows touching too.
      if (x + size.width > design.width - 4.f) x = 4.f, y += rowHeight, rowHeight = 0.f;
      label->setPosition(x + 0.3f, y + 0.6f);
      x += size.width;
      rowHeight = std::max(rowHeight, size.height);
      scene()->addChild(label);
      labels.push_back(label);
    }
    renderer_->setViewport({0.f, 0.f, winSize().width, winSize().height});
    renderer_->beginFrame(design, Color4F{0.2f, 0.3f, 0.1f, 1.f});
    scene()->visit(renderer_.get(), AffineTransform::IDENTITY, VISIT_TRANSFORM_DIRTY);
    renderer_->endFrame();
    for (Label* label : labels) {
      // Without this check a switch that does nothing would give two equal frames and a test that
      // passes for no reason.
      EXPECT_EQ(label->isOnTextPage(), pages) << label->getString();
      if (pages) {
        EXPECT_EQ(label->getTexture(), labels[0]->getTexture());
      }
    }
    Image image;
    EXPECT_TRUE(renderer_->captureFrame(image));
    return image;
  }
};

TEST_P(LabelOnTextPage, PixelsEqualThoseFromTexturesOfTheirOwn) {
  const Image own = drawLabels(false);
  const Image paged = drawLabels(true);
  ASSERT_EQ(own.getWidth(), paged.getWidth());
  // worst is the largest gap found in one red, green or blue channel. lit counts pixels with red
  // above 200, which the background (about 51), the outline (20) and the shadow (0) cannot reach,
  // so two blank frames do not pass.
  int worst = 0, lit = 0;
  for (int y = 0; y < own.getHeight(); ++y)
    for (int x = 0; x < own.getWidth(); ++x) {
      const Color4B a = own.getPixel(x, y), b = paged.getPixel(x, y);
      worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      if (a.r > 200) ++lit;
    }
  EXPECT_GT(lit, 200) << "the labels drew";
  EXPECT_LE(worst, 1);
}

// The last case, at 1.7, samples between texels, where a neighbour packed too close on the page
// would bleed into a label's edge.
INSTANTIATE_TEST_SUITE_P(Looks, LabelOnTextPage,
                         testing::Values(LookCase{"plain_at_1", 1.f, 0, false, 1.f},
                                         LookCase{"plain_at_2", 2.f, 0, false, 1.f},
                                         LookCase{"outlined_at_1", 1.f, 2, false, 1.f},
                                         LookCase{"outlined_at_2", 2.f, 2, false, 1.f},
                                         LookCase{"shadowed_at_1_5", 1.5f, 0, true, 1.f},
                                         LookCase{"outlined_scaled_up", 1.f, 1, false, 1.7f}),
                         [](const testing::TestParamInfo<LookCase>& info) {
                           return info.param.name;
                         });

// No label is touched between the two frames, so the page's texels must come back without a new
// setString().
TEST_F(GLFixture, LabelsOnPagesDrawAgainAfterALostContext) {
  for (int i = 0; i < 6; ++i) {
    Label* label = Label::createWithTTF("Marker " + std::to_string(i), font(), 20.f);
    label->setPosition(80.f, 40.f + 30.f * static_cast<float>(i));
    scene()->addChild(label);
  }
  const Image before = render();
  ASSERT_EQ(TextPageAtlas::shared().getPageCount(), 1u);
  // The new context has to exist before the renderer rebuilds its objects in it.
  ASSERT_TRUE(tessaroam::test::GLTestContext::recreate());
  renderer_->recreateDeviceObjects();
  const Image after = render();
  int differing = 0;
  for (int y = 0; y < before.getHeight(); ++y)
    for (int x = 0; x < before.getWidth(); ++x)
      if (!near(before.getPixel(x, y), after.getPixel(x, y), 1)) ++differing;
  EXPECT_EQ(differing, 0);
}

TEST_F(GLFixture, AHugeTextDrawsFromATextureOfItsOwn) {
  std::string text;
  for (int i = 0; i < 14; ++i) text += "line " + std::to_string(i) + "\n";
  Label* huge = Label::createWithTTF(text, font(), 24.f);
  huge->setPosition(160.f, 240.f);
  Label* small = Label::createWithTTF("7", font(), 24.f);
  small->setPosition(20.f, 20.f);
  scene()->addChild(huge);
  scene()->addChild(small);
  const Image frame = render();
  EXPECT_FALSE(huge->isOnTextPage());
  ASSERT_TRUE(huge->getTexture());
  // Too tall for a page, hence the texture of its own; the next check shows that this texture is
  // no taller than the text's rectangle.
  EXPECT_GT(huge->getTextureRect().size.height, TextPageAtlas::MAX_BITMAP_HEIGHT);
  EXPECT_EQ(huge->getTextureRect().size.height,
            static_cast<float>(huge->getTexture()->getPixelsHigh()));
  EXPECT_TRUE(small->isOnTextPage());
  EXPECT_NE(small->getTexture(), huge->getTexture());
  int lit = 0;
  for (int y = 0; y < frame.getHeight(); ++y)
    for (int x = 0; x < frame.getWidth(); ++x)
      if (frame.getPixel(x, y).r > 200) ++lit;
  EXPECT_GT(lit, 500);
}

// Without a device: what the renderer batches, and what the labels hold.
class LabelTextPages : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    scene_ = Scene::create();
  }
  void TearDown() override {
    scene_ = nullptr;
    TextPageAtlas::shared().setEnabled(true);
    EngineFixture::TearDown();
  }
  std::uint32_t drawCalls() {
    renderer_.beginFrame(winSize(), Color4F::BLACK);
    scene_->visit(&renderer_, AffineTransform::IDENTITY, VISIT_TRANSFORM_DIRTY);
    renderer_.endFrame();
    return renderer_.getFrameStats().drawCalls;
  }
  NullRenderer renderer_;
  RefPtr<Scene> scene_;
};

TEST_F(LabelTextPages, ManyLabelsOfAScreenShareOneTextureAndOneDrawCall) {
  for (const bool pages : {true, false}) {
    SCOPED_TRACE(pages ? "pages" : "own textures");
    TextPageAtlas::shared().setEnabled(pages);
    scene_ = Scene::create();
    for (int i = 0; i < 40; ++i) {
      // The texts all differ (0, 37, up to 1443), so a single draw call cannot come from labels
      // sharing one bitmap.
      Label* label = Label::createWithTTF(std::to_string(i * 37), font(), 14.f + (i % 5) * 3.f);
      if (i % 4 == 0) label->enableOutline(Color4B::BLACK, 1);
      label->setPosition(20.f + (i % 8) * 36.f, 20.f + (i / 8) * 40.f);
      scene_->addChild(label);
    }
    EXPECT_EQ(drawCalls(), pages ? 1u : 40u);
  }
}

TEST_F(LabelTextPages, SlotsAreGivenBackOnNewTextAndOnDestructionAndReused) {
  TextPageAtlas& atlas = TextPageAtlas::shared();
  // createWithTTF() returns autoreleased labels. Clearing this pool leaves the RefPtr as the sole
  // owner, so that setting it to null destroys the label at once and its slot comes back.
  AutoreleasePool pool;
  RefPtr<Label> counter(Label::createWithTTF("12", font(), 20.f));
  RefPtr<Label> other(Label::createWithTTF("Score", font(), 20.f));
  pool.clear();
  counter->updateContent();
  other->updateContent();
  ASSERT_TRUE(counter->isOnTextPage());
  EXPECT_EQ(atlas.getSlotCount(), 2u);
  EXPECT_EQ(atlas.getPageCount(), 1u);
  const Rect first = counter->getTextureRect();

  // A counter ticking over keeps its texels: its old place is free before the new one is taken.
  counter->setString("13");
  counter->updateContent();
  EXPECT_EQ(counter->getTextureRect().origin, first.origin);
  EXPECT_EQ(atlas.getSlotCount(), 2u);
  // A wider text takes other space; the old place is free for the next one.
  counter->setString("12345678");
  counter->updateContent();
  EXPECT_EQ(atlas.getSlotCount(), 2u);
  RefPtr<Label> third(Label::createWithTTF("14", font(), 20.f));
  pool.clear();
  third->updateContent();
  EXPECT_EQ(third->getTextureRect().origin, first.origin);
  EXPECT_EQ(atlas.getSlotCount(), 3u);

  // An empty text holds nothing; a destroyed label neither; the last one takes its page along.
  third->setString("");
  third->updateContent();
  EXPECT_FALSE(third->getTexture());
  EXPECT_EQ(atlas.getSlotCount(), 2u);
  counter = nullptr;
  EXPECT_EQ(atlas.getSlotCount(), 1u);
  EXPECT_EQ(atlas.getPageCount(), 1u);
  // Taken while the last page still lives, so the count has to fall by one with it.
  const std::size_t livePages = Texture2D::getLiveTextureCount();
  other = nullptr;
  EXPECT_EQ(atlas.getPageCount(), 0u);
  EXPECT_EQ(Texture2D::getLiveTextureCount(), livePages - 1);
}

}  // namespace
}  // namespace engine::test
