/*
 * Checks text labels mostly by what reaches the screen: a label is laid out, placed in the scene
 * and rendered, and the frame is reduced to the bounds and strength of its lit pixels. place()
 * anchors the label's box at a known corner, so those bounds can be compared directly with the
 * box, an offset or an alignment. Colours are chosen so that text, outline and shadow fall in
 * separate channels. Later tests look at the label's texture size and edge sharpness when window
 * pixels and design points differ, and the last one swaps in a fake rasterizer with predictable
 * glyph widths.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <ostream>

#include "engine/render/FontRasterizer.h"
#include "engine/render/Label.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::test {
namespace {

// Used to measure the expected Hangul glyphs. Without this file directInk() returns -1 and the
// Korean test stops at its check for a positive sum.
constexpr const char* kCjkFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// Where lit pixels of a channel are in a frame (design coordinates, y up).
struct Ink {
  // Starts inside out so that the first lit pixel sets all four bounds. Until then they are
  // meaningless, so callers check any() first.
  int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
  // Sum of channel values, not a count of pixels, so that half-covered edge pixels weigh half as
  // much.
  long total = 0;
  bool any() const { return total > 0; }
};

// Channel 0 is red, 1 is green and any other value is blue. Pixels below the threshold are left
// out of both the bounds and the sum; a low threshold lets in faint anti-aliased edges.
Ink inkOf(const Image& frame, int channel, int threshold = 40) {
  Ink ink;
  for (int row = 0; row < frame.getHeight(); ++row)
    for (int x = 0; x < frame.getWidth(); ++x) {
      const Color4B p = frame.getPixel(x, row);
      const int v = channel == 0 ? p.r : channel == 1 ? p.g : p.b;
      if (v < threshold) continue;
      // Image rows count from the top. In a frame 480 high, row 479 becomes y = 0.
      const int y = frame.getHeight() - 1 - row;
      ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
      ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
      ink.total += v;
    }
  return ink;
}

class LabelTest : public GLFixture {
 protected:
  const std::string& font() { return Label::getDefaultFontPath(); }
  void SetUp() override {
    GLFixture::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a font
    // path.
    ASSERT_FALSE(font().empty()) << "fonts-dejavu-core is needed";
  }
  // A label placed with its box's bottom-left corner at (x, y).
  Label* place(Label* label, float x, float y) {
    // With this anchor the box spans x to x + width and y to y + height, which the ink checks take
    // for granted.
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label->setPosition(x, y);
    scene()->addChild(label);
    return label;
  }
};

struct ShrinkCase {
  const char* name;
  const char* text;
  Size box;
  bool wrap;
};

void PrintTo(const ShrinkCase& c, std::ostream* os) { *os << c.name; }

class LabelShrink : public LabelTest, public testing::WithParamInterface<ShrinkCase> {};

TEST_P(LabelShrink, ALongTextShrinksUntilItFitsTheBox) {
  const ShrinkCase& c = GetParam();
  Label* label = Label::createWithTTF(c.text, font(), 40.f, c.box, TextHAlignment::LEFT,
                                      TextVAlignment::CENTER);
  // Wrapping is set before the first measurement because it decides which way the text overflows:
  // one long line in width, a wrapped text in height.
  label->enableWrap(c.wrap);
  // Unshrunk it does not fit.
  ASSERT_TRUE(label->getTextSize().width > c.box.width ||
              label->getTextSize().height > c.box.height);
  // The label was built at 40 without shrinking; changing the overflow mode alone must make it lay
  // the text out again.
  label->setOverflow(Label::Overflow::SHRINK);
  EXPECT_LT(label->getRenderingFontSize(), 40.f);
  EXPECT_LE(label->getTextSize().width, c.box.width + 0.5f);
  EXPECT_LE(label->getTextSize().height, c.box.height + 0.5f);
  // The content size stays the box itself, however small the text inside becomes.
  EXPECT_EQ(label->getContentSize(), c.box);
  // The largest size that fits: one point more would not.
  Label* bigger = Label::createWithTTF(c.text, font(), label->getRenderingFontSize() + 1.f, c.box);
  // This label is not set to SHRINK, so it keeps the larger size and can show the overflow. It
  // needs the same wrap setting for a fair comparison.
  bigger->enableWrap(c.wrap);
  EXPECT_TRUE(bigger->getTextSize().width > c.box.width + 0.5f ||
              bigger->getTextSize().height > c.box.height + 0.5f);

  // And on screen nothing spills out of the box.
  place(label, 40.f, 200.f);
  const Ink ink = inkOf(render(), 0);
  ASSERT_TRUE(ink.any());
  EXPECT_GE(ink.minX, 40);
  // For the 200 by 50 box, ink may lie from x = 40 to 240 and from y = 200 to 250.
  EXPECT_LE(ink.maxX, 40 + static_cast<int>(c.box.width));
  EXPECT_GE(ink.minY, 200);
  EXPECT_LE(ink.maxY, 200 + static_cast<int>(c.box.height));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelShrink,
    testing::Values(ShrinkCase{"one_line", "A rather long puzzle name", {200.f, 50.f}, false},
                    ShrinkCase{
                        "wrapped", "A rather long puzzle name that wraps", {200.f, 50.f}, true},
                    ShrinkCase{"tall_box", "Mountain lake at dawn", {120.f, 200.f}, true}),
    [](const testing::TestParamInfo<ShrinkCase>& info) { return info.param.name; });

TEST_F(LabelTest, ATextThatFitsKeepsItsSize) {
  Label* label = Label::createWithTTF("Lake", font(), 30.f, {300.f, 60.f});
  label->setOverflow(Label::Overflow::SHRINK);
  // Shrinking must not turn into fitting: the box has room to spare, yet the size is neither
  // reduced nor enlarged.
  EXPECT_EQ(label->getRenderingFontSize(), 30.f);
}

TEST_F(LabelTest, LinesBreakAtNewlinesAndWrapAtTheBoxWidth) {
  Label* label = Label::createWithTTF("one\ntwo\n\nfour", font(), 20.f);
  // The empty line between the two newlines counts too, giving four lines.
  EXPECT_EQ(label->getStringNumLines(), 4);
  const float h4 = label->getContentSize().height;
  label->setString("one");
  EXPECT_EQ(label->getStringNumLines(), 1);
  // Going from one line to four adds three line heights, so the single line's height plus three
  // steps must give the earlier height.
  EXPECT_NEAR(h4, label->getContentSize().height + 3.f * label->getLineHeight(), 1.f);

  Label* wrapped =
      Label::createWithTTF("alpha beta gamma delta epsilon", font(), 20.f, {90.f, 0.f});
  EXPECT_GE(wrapped->getStringNumLines(), 3);
  EXPECT_LE(wrapped->getTextSize().width, 90.f);
  // A zero box height follows the text.
  EXPECT_FLOAT_EQ(wrapped->getContentSize().height, wrapped->getTextSize().height);
  // The text has no newline of its own, so with wrapping off it returns to a single line.
  wrapped->enableWrap(false);
  EXPECT_EQ(wrapped->getStringNumLines(), 1);
  // A word longer than the box is broken rather than lost.
  Label* word = Label::createWithTTF("Supercalifragilistic", font(), 20.f, {60.f, 0.f});
  EXPECT_GE(word->getStringNumLines(), 3);
  EXPECT_LE(word->getTextSize().width, 60.f);
}

struct AlignCase {
  TextHAlignment h;
  TextVAlignment v;
  // Expected third of the box (0, 1, 2) for the ink's centre, x and y (y from the bottom).
  int columnThird;
  // Counted upwards, so TOP expects 2 and BOTTOM expects 0.
  int rowThird;
};

class LabelAlign : public LabelTest, public testing::WithParamInterface<AlignCase> {};

TEST_P(LabelAlign, TextSitsWhereTheAlignmentSays) {
  const AlignCase& c = GetParam();
  Label* label = Label::createWithTTF("Hi", font(), 24.f, {240.f, 180.f}, c.h, c.v);
  place(label, 40.f, 100.f);
  const Ink ink = inkOf(render(), 0);
  ASSERT_TRUE(ink.any());
  // Centre of the ink relative to the box placed at (40, 100). The 240 by 180 box has thirds of 80
  // and 60: a centre at window x = 160 gives cx = 120, and 120 / 80 truncates to column 1.
  const float cx = (ink.minX + ink.maxX) / 2.f - 40.f, cy = (ink.minY + ink.maxY) / 2.f - 100.f;
  EXPECT_EQ(static_cast<int>(cx / 80.f), c.columnThird) << cx;
  EXPECT_EQ(static_cast<int>(cy / 60.f), c.rowThird) << cy;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelAlign,
    testing::Values(AlignCase{TextHAlignment::LEFT, TextVAlignment::TOP, 0, 2},
                    AlignCase{TextHAlignment::CENTER, TextVAlignment::CENTER, 1, 1},
                    AlignCase{TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 2, 0},
                    AlignCase{TextHAlignment::RIGHT, TextVAlignment::TOP, 2, 2}));

// Ink of one string drawn directly with a font file, for comparing glyph shapes.
long directInk(const std::string& path, int size, const char* text) {
  TTF_Font* f = TTF_OpenFont(path.c_str(), size);
  // A font that cannot be opened gives -1, which differs from the 0 of a text that left no ink.
  if (!f) return -1;
  // Blended rendering keeps the glyph coverage in the alpha channel, which is what gets summed.
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, text, SDL_Color{255, 255, 255, 255});
  long total = 0;
  if (s) {
    // Converting to a fixed layout puts alpha in the top byte of each 32-bit pixel, so a shift by
    // 24 extracts it. The pitch is in bytes and may include padding, hence the row step of pitch /
    // 4 rather than the width.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y)
      for (int x = 0; x < argb->w; ++x)
        total += static_cast<const Uint32*>(argb->pixels)[y * argb->pitch / 4 + x] >> 24;
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(s);
  }
  TTF_CloseFont(f);
  return total;
}

TEST_F(LabelTest, KoreanFallsBackToAFontThatHasTheGlyphs) {
  const char* text = "한국어";
  Label* label = Label::createWithTTF(text, font(), 40.f);
  place(label, 20.f, 200.f);
  // Threshold 1 counts the faintest edge pixels, because directInk() sums every alpha value. White
  // text on black has a red value equal to its coverage, so the two sums are comparable.
  const Ink ink = inkOf(render(), 0, 1);
  ASSERT_TRUE(ink.any());
  // The label's font has no Hangul; what is drawn is the CJK font's glyphs, not the missing-
  // glyph boxes of the label's font.
  const long cjk = directInk(kCjkFont, 40, text);
  const long boxes = directInk(font(), 40, text);
  ASSERT_GT(cjk, 0);
  // The ink must match the CJK glyphs within 5 % and also differ from the label font's boxes by
  // more than a tenth, so a match by chance with the boxes is ruled out.
  EXPECT_NEAR(static_cast<double>(ink.total), static_cast<double>(cjk), cjk * 0.05);
  EXPECT_GT(std::abs(ink.total - boxes), cjk / 10);
}

TEST_F(LabelTest, AccentedLettersAndBrokenUtf8Render) {
  Label* accented = Label::createWithTTF("Crème brûlée", font(), 30.f);
  EXPECT_EQ(accented->getStringNumLines(), 1);
  EXPECT_GT(accented->getTextSize().width, 100.f);
  Label* broken = Label::createWithTTF(std::string("ok\xff\xfe"
                                                   "ok\xe2\x82",
                                                   6),
                                       font(), 30.f);
  place(broken, 20.f, 300.f);
  EXPECT_TRUE(inkOf(render(), 0).any());
}

TEST_F(LabelTest, OutlineSurroundsTheTextInItsColour) {
  Label* label = Label::createWithTTF("O", font(), 60.f);
  label->setTextColor(Color4B::GREEN);
  label->enableOutline(Color4B::RED, 4);
  EXPECT_EQ(label->getTTFConfig().outlineSize, 4);
  place(label, 100.f, 200.f);
  const Image frame = render();
  // Green finds the glyph and red the outline in the same frame. A threshold of 128 puts each edge
  // at about half coverage.
  const Ink green = inkOf(frame, 1, 128), red = inkOf(frame, 0, 128);
  ASSERT_TRUE(green.any());
  ASSERT_TRUE(red.any());
  // The outline extends about its width beyond the glyph on every side.
  EXPECT_NEAR(green.minX - red.minX, 4, 2);
  EXPECT_NEAR(red.maxX - green.maxX, 4, 2);
  EXPECT_NEAR(green.minY - red.minY, 4, 2);
}

TEST_F(LabelTest, ShadowFallsAtItsOffsetUnderTheText) {
  Label* label = Label::createWithTTF("I", font(), 60.f);
  label->setTextColor(Color4B::RED);
  // y points up, so an offset of -10 drops the shadow 10 below the text.
  label->enableShadow(Color4B::BLUE, Size{0.f, -10.f}, 0);
  place(label, 100.f, 200.f);
  const Image frame = render();
  const Ink text = inkOf(frame, 0, 128), shadow = inkOf(frame, 2, 128);
  ASSERT_TRUE(text.any());
  ASSERT_TRUE(shadow.any());
  // The foot of the "I" is a flat edge, so the lowest rows of text and shadow differ by the offset
  // alone; with no sideways offset their left edges agree.
  EXPECT_NEAR(text.minY - shadow.minY, 10, 1);
  EXPECT_NEAR(text.minX, shadow.minX, 1);
  // A blurred shadow spreads wider than the sharp one.
  label->enableShadow(Color4B::BLUE, Size{0.f, -10.f}, 3);
  // Blurring fades the edge gradually, so a lower threshold is needed to see how far it reaches.
  const Ink blurred = inkOf(render(), 2, 20);
  EXPECT_LT(blurred.minY, shadow.minY);
}

TEST_F(LabelTest, TheTrueTypeConfigurationCanBeReadAndReplaced) {
  Label* label = Label::createWithTTF("Play", font(), 20.f);
  label->enableOutline(Color4B::BLACK, 3);
  const float width20 = label->getContentSize().width;
  // A copy: editing it does nothing to the label until setTTFConfig() hands it back.
  TTFConfig config = label->getTTFConfig();
  EXPECT_EQ(config.fontFilePath, font());
  EXPECT_EQ(config.fontSize, 20.f);
  EXPECT_EQ(config.outlineSize, 3);
  config.fontSize = 40.f;
  EXPECT_TRUE(label->setTTFConfig(config));
  EXPECT_EQ(label->getRenderingFontSize(), 40.f);
  // Asks for 1.6 times rather than 2, as the font size doubles but the outline in the
  // configuration stays at 3.
  EXPECT_GT(label->getContentSize().width, width20 * 1.6f);
  EXPECT_EQ(label->getOutlineColor(), Color4B::BLACK);
  // An empty font path is refused, and the refusal must leave the configuration in use, still at
  // size 40, as it was.
  EXPECT_FALSE(label->setTTFConfig(TTFConfig("", 12.f)));
  EXPECT_EQ(label->getTTFConfig().fontSize, 40.f);
}

TEST_F(LabelTest, SystemFontAndMissingFontFilesStillShowTheText) {
  Label* system = Label::createWithSystemFont("Hello", "Arial", 30.f);
  EXPECT_GT(system->getTextSize().width, 40.f);
  Label* missing = Label::createWithTTF("Hello", "fonts/not-there.ttf", 30.f);
  // A font file that cannot be found ends up with the same width as the system font label, so both
  // show the text in a substitute of matching size.
  EXPECT_NEAR(missing->getTextSize().width, system->getTextSize().width, 1.f);
  place(missing, 20.f, 100.f);
  EXPECT_TRUE(inkOf(render(), 0).any());
  system->setSystemFontSize(60.f);
  EXPECT_EQ(system->getSystemFontSize(), 60.f);
  EXPECT_GT(system->getTextSize().width, 80.f);
}

TEST_F(LabelTest, ClampCutsTheTextAtTheBox) {
  Label* label = Label::createWithTTF("first line\nsecond line\nthird line\nfourth line", font(),
                                      30.f, {100.f, 50.f});
  // Without wrapping the long lines run past the right side while the four lines together exceed
  // the height, so the clamp is tested in both directions.
  label->enableWrap(false);
  label->setOverflow(Label::Overflow::CLAMP);
  place(label, 50.f, 200.f);
  const Ink ink = inkOf(render(), 0);
  ASSERT_TRUE(ink.any());
  EXPECT_GE(ink.minX, 50);
  EXPECT_LE(ink.maxX, 150);
  EXPECT_GE(ink.minY, 200);
  EXPECT_LE(ink.maxY, 250);
}

TEST_F(LabelTest, ColourAndOpacityOfTheNodeTintTheText) {
  Label* label = Label::createWithTTF("M", font(), 80.f);
  label->setColor(Color3B{255, 0, 0});
  label->setOpacity(128);
  place(label, 100.f, 200.f);
  const Image frame = render();
  // White text tinted red must lose its green entirely. The red threshold of 100 lies below the
  // 128 that half opacity leaves.
  const Ink red = inkOf(frame, 0, 100), green = inkOf(frame, 1, 10);
  ASSERT_TRUE(red.any());
  EXPECT_FALSE(green.any());
  // Edge pixels are darker than the stroke, so the maximum is taken to find a fully covered pixel:
  // 255 at opacity 128 over black gives 128.
  int brightest = 0;
  for (int row = 0; row < frame.getHeight(); ++row)
    for (int x = 0; x < frame.getWidth(); ++x)
      brightest = std::max<int>(brightest, frame.getPixel(x, row).r);
  EXPECT_NEAR(brightest, 128, 3);
}

// Mean 10 %–90 % rise, in pixels, of the dark-to-light edges of white text on black along the
// rows of a frame: about 1.5 for text drawn texel for pixel, about twice that when a texture
// is magnified two times.
double meanEdgeRise(const Image& frame) {
  double sum = 0.0;
  int edges = 0;
  for (int row = 0; row < frame.getHeight(); ++row) {
    std::vector<double> t(static_cast<std::size_t>(frame.getWidth()));
    for (int x = 0; x < frame.getWidth(); ++x)
      t[static_cast<std::size_t>(x)] = frame.getPixel(x, row).r / 255.0;
    // The second pass walks the row backwards, so that the falling edge on the far side of a
    // stroke is measured as a rising one.
    for (int pass = 0; pass < 2; ++pass) {
      if (pass == 1) std::reverse(t.begin(), t.end());
      for (std::size_t i = 1; i < t.size(); ++i) {
        // An edge starts where the value crosses 0.1 upwards between two neighbouring pixels.
        if (!(t[i - 1] <= 0.1 && t[i] > 0.1)) continue;
        // From there j climbs to the first pixel at 0.9 or more, giving up on a dip or after 8
        // pixels. Thin strokes that never get that bright are left out of the mean.
        std::size_t j = i;
        while (j < t.size() && t[j] < 0.9 && j - i < 8 && t[j] >= t[j - 1]) ++j;
        if (j >= t.size() || t[j] < 0.9) continue;
        // Both crossings are interpolated between pixels. For values 0, 0.5, 1 at x = 4, 5, 6, a
        // is 4.2 and b is 5.8, a rise of 1.6. Neither divisor can be zero, as the two pixels lie
        // on opposite sides of the level crossed.
        const double a = static_cast<double>(i - 1) + (0.1 - t[i - 1]) / (t[i] - t[i - 1]);
        const double b = static_cast<double>(j - 1) + (0.9 - t[j - 1]) / (t[j] - t[j - 1]);
        sum += b - a;
        ++edges;
        i = j;
      }
    }
  }
  // A frame without measurable edges yields 0 instead of dividing by zero.
  return edges > 0 ? sum / edges : 0.0;
}

// The same text at the same place in the window, once with a design area of the window's
// size and once with one half as large (two window pixels per point): its edges must be as
// sharp in both, and the second label must have been rasterised at twice its size.
TEST_F(LabelTest, TextIsAsSharpAtTwoPixelsPerPointAsAtOne) {
  const auto draw = [&](float scale, Label** out) {
    // Lets go of the previous scene so that the earlier label is not drawn into this frame too.
    scene_ = nullptr;
    Label* label = Label::createWithTTF("Hello Mill", font(), 40.f / scale);
    // A fractional position: the texels must still land on whole pixels.
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    // Position and font size are both divided by the scale, so the text lands on the same window
    // pixels each time: 20.3 points at scale 1, 10.15 at scale 2.
    label->setPosition(20.3f / scale, 200.6f / scale);
    scene()->addChild(label);
    *out = label;
    const Size design{winSize().width / scale, winSize().height / scale};
    renderer_->setViewport({0.f, 0.f, winSize().width, winSize().height});
    renderer_->beginFrame(design, Color4F{0.f, 0.f, 0.f, 1.f});
    scene()->visit(renderer_.get(), AffineTransform::IDENTITY, VISIT_TRANSFORM_DIRTY);
    renderer_->endFrame();
    Image image;
    EXPECT_TRUE(renderer_->captureFrame(image));
    return image;
  };
  Label* one = nullptr;
  const double riseAtOne = meanEdgeRise(draw(1.f, &one));
  // Read before the second draw, which drops the scene holding this label.
  EXPECT_FLOAT_EQ(one->getRasterScale(), 1.f);
  Label* two = nullptr;
  const double riseAtTwo = meanEdgeRise(draw(2.f, &two));
  EXPECT_FLOAT_EQ(two->getRasterScale(), 2.f);
  ASSERT_TRUE(two->getTexture());
  // The texture is measured in texels and the content in points, so at two pixels per point the
  // first is twice the second, give or take rounding.
  EXPECT_NEAR(two->getTextureRect().size.width, 2.f * two->getContentSize().width, 4.f);
  // Also catches a frame without text, for which the mean rise is 0.
  EXPECT_GT(riseAtOne, 0.5);
  // With a rise of 1.5 at scale 1 the limit is 1.825, well under the 3 or so that a stretched
  // texture would show.
  EXPECT_LT(riseAtTwo, riseAtOne * 1.15 + 0.1) << "at 1: " << riseAtOne << " at 2: " << riseAtTwo;
}

TEST_F(LabelTest, ANewWindowScaleRasterisesTheTextAgainAtTheSameDesignSize) {
  Label* label = Label::createWithTTF("Scale", font(), 30.f);
  place(label, 40.f, 200.f);
  render();
  ASSERT_TRUE(label->getTexture());
  const float narrow = label->getTextureRect().size.width;
  const Size content = label->getContentSize();
  label->setRasterScale(1.5f);
  // Applies the new scale without drawing a frame, since render() would set the label back to the
  // window's own scale.
  label->updateContent();
  ASSERT_TRUE(label->getTexture());
  EXPECT_NEAR(label->getTextureRect().size.width, narrow * 1.5f, 3.f);
  EXPECT_EQ(label->getContentSize(), content);
  // A frame at the window's scale goes back to it.
  render();
  EXPECT_EQ(label->getTextureRect().size.width, narrow);
}

// Glyphs whose advance is rounded down to whole pixels at every size, as hinting often does: a
// line is relatively wider at a large pixel size than at the size it was laid out in.
class FlooringRasterizer : public FontRasterizer {
 public:
  FontFace* open(const std::string&, int pixelSize, int, int) override {
    sizes_.push_back(pixelSize);
    // The handle is no real pointer but the 1-based position in sizes_, so it is never null. It
    // must go through sizeOf() and not be dereferenced.
    return reinterpret_cast<FontFace*>(sizes_.size());
  }
  bool hasGlyph(FontFace*, char32_t) override { return true; }
  FontMetrics metrics(FontFace* face) override {
    const int size = sizeOf(face);
    return {size * 4 / 5, size, size};
  }
  int measure(FontFace* face, const std::string& utf8) override {
    // The division rounds down per glyph before multiplying. Size 33 gives 19 per byte and size 53
    // gives 31, more than 1.6 times as much. Bytes stand for characters, which holds for ASCII
    // text.
    return static_cast<int>(utf8.size()) * (sizeOf(face) * 3 / 5);
  }
  bool render(FontFace* face, const std::string& utf8, const Color4B& color,
              TextBitmap& out) override {
    // Paints a solid opaque block exactly as wide as measure() says; an empty text has no width
    // and is reported as a failure.
    out.width = measure(face, utf8);
    out.height = sizeOf(face);
    out.rgba.assign(static_cast<std::size_t>(out.width * out.height) * 4, 0);
    for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
      out.rgba[i] = color.r, out.rgba[i + 1] = color.g, out.rgba[i + 2] = color.b;
      out.rgba[i + 3] = 255;
    }
    return out.width > 0;
  }

 private:
  // Undoes the 1-based handle. Entries are only appended, so earlier handles keep pointing at
  // their own size.
  int sizeOf(FontFace* face) const { return sizes_[reinterpret_cast<std::size_t>(face) - 1]; }
  std::vector<int> sizes_;
};

TEST_F(LabelTest, AtAFinerPixelScaleTheWholeLineIsDrawn) {
  // Installed before any label is created, so layout and drawing both use the fake's widths.
  FontRasterizer::install(std::make_unique<FlooringRasterizer>());
  const std::string text = "PAGE IN HISTORY";
  for (float scale : {1.f, 1.6f, 2.3f}) {
    SCOPED_TRACE(scale);
    Label* label = Label::createWithTTF(text, font(), 33.f, Size{600.f, 60.f},
                                        TextHAlignment::CENTER, TextVAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    label->setRasterScale(scale);
    label->updateContent();
    ASSERT_TRUE(label->getTexture());
    const int px = static_cast<int>(std::lround(33.f * scale));
    // Repeats the fake's arithmetic at the raster size. At scale 1.6, 33 points become 53 pixels
    // and the 15 characters need 465 texels, while the 285 of the layout scaled up would give 456
    // and cut the line short.
    const int lineWidth = static_cast<int>(text.size()) * (px * 3 / 5);
    EXPECT_GE(label->getTextureRect().size.width, lineWidth) << "the line's end is cut off";
    EXPECT_LE(label->getTextureRect().size.width, lineWidth + 2);
  }
  // Takes the fake out again so that later labels are not drawn as its solid blocks.
  FontRasterizer::install(nullptr);
}

}  // namespace
}  // namespace engine::test
