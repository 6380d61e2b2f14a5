/*
 * Draws one picture twice, from a texture with a coverage map and from one without, and requires
 * the same frame from both. The fixture builds the two textures from one Image, so a difference on
 * screen can come only from how the sprite splits its quad. place() gives both sprites the same
 * transform, and draw() renders one of them alone and can report the filled pixel count. The tests
 * compare pixels over many transforms, compare the sprites as stencils, and check that trimming
 * really fills fewer pixels until the texture is updated.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/ClippingNode.h"
#include "engine/render/CoverageMap.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::test {
namespace {

// A picture of 8 × 8 cells with holes and islands: a frame of opaque blocks round an empty
// middle, a soft disc, a lone texel on a cell's edge, a translucent band and a hole inside an
// opaque block.
constexpr int kSide = 256;

// Builds tightly packed RGBA rows, starting fully transparent. The shapes do not overlap, so the
// order of the put() calls inside the loop does not matter.
std::vector<std::uint8_t> islandsPicture() {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(kSide) * kSide * 4, 0);
  const auto put = [&px](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                         std::uint8_t a) {
    std::uint8_t* p = &px[(static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x)) * 4];
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
  };
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const bool block = x < 100 && y < 70;
      // With 32-texel cells the hole swallows no cell whole: the cell at 32..63, 32..63 loses only
      // its rows up to 44. These cells mix opaque and empty texels and must still be drawn.
      const bool hole = x >= 30 && x < 75 && y >= 20 && y < 45;
      if (block && !hole) put(x, y, 40 + x % 200, 200, 30 + y % 100, 255);
      const float dx = x - 180.5f, dy = y - 170.5f, d2 = dx * dx + dy * dy;
      if (d2 < 40.f * 40.f) {
        // Alpha falls from full at radius 36 to zero at radius 40, linear in the squared distance.
        // At d2 = 1448 the factor is 152 / 304 = 0.5, which gives an alpha of 127.
        const float edge =
            d2 > 36.f * 36.f ? (40.f * 40.f - d2) / (40.f * 40.f - 36.f * 36.f) : 1.f;
        put(x, y, 220, 60, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(255 * edge));
      }
      if (y >= 230 && y < 236 && x < 120) put(x, y, 10, 10, 250, 120);
    }
  put(160, 96, 255, 255, 255, 255);  // the first texel of a cell: its neighbours draw it too
  return px;
}

struct TrimCase {
  const char* name;
  float scale;
  float rotation;
  bool flipX, flipY;
  Rect frame;  // empty: the whole picture
  // Takes effect only with a non-empty frame, since place() ignores it for the whole picture.
  bool frameRotated;
  std::uint8_t opacity;
  Color3B color;
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const TrimCase& c, std::ostream* os) { *os << c.name; }

class TrimmedSprite : public GLFixture {
 protected:
  // The base fixture goes first because textures are created here. A failed ASSERT in SetUp keeps
  // the test body from running, so the tests can use both textures without checking them.
  void SetUp() override {
    GLFixture::SetUp();
    const auto px = islandsPicture();
    Image image;
    ASSERT_TRUE(image.initWithRawData(px.data(), kSide, kSide, false));
    trimmed_ = Texture2D::createWithImage(image);
    // The same texels without a coverage map: the sprite draws its one quad.
    whole_ = Texture2D::createWithData(image.getData().data(), kSide, kSide);
    ASSERT_TRUE(trimmed_ && whole_);
    // These two checks guard the premise of every test: if both textures had a map, or neither
    // did, the comparisons would pass without testing trimming.
    ASSERT_TRUE(trimmed_->getCoverage());
    ASSERT_FALSE(whole_->getCoverage());
  }

  Sprite* place(Texture2D* texture, const TrimCase& c) {
    Sprite* sprite = c.frame.size.isEmpty()
                         ? Sprite::createWithTexture(texture)
                         : Sprite::createWithTexture(texture, c.frame, c.frameRotated);
    // The fractional position keeps the comparison from covering only sprites placed on whole
    // coordinates.
    sprite->setPosition(161.3f, 239.6f);
    sprite->setScale(c.scale);
    sprite->setRotation(c.rotation);
    sprite->setFlippedX(c.flipX);
    sprite->setFlippedY(c.flipY);
    sprite->setOpacity(c.opacity);
    sprite->setColor(c.color);
    return sprite;
  }

  // Draws the sprite alone over a mid grey and reads the frame and its filled pixels.
  Image draw(Sprite* sprite, double* filled = nullptr) {
    // The previous sprite has to leave the scene first, or it would show in the frame and add to
    // the filled pixel count.
    scene()->removeAllChildren();
    scene()->addChild(sprite);
    Image frame = render(Color4F{0.5f, 0.5f, 0.5f, 1.f});
    // The statistics are read right after render(), while they still describe this frame.
    if (filled) *filled = renderer_->getFrameStats().filledPixels;
    return frame;
  }

  RefPtr<Texture2D> trimmed_;
  RefPtr<Texture2D> whole_;
};

class TrimmedSpritePixels : public TrimmedSprite, public testing::WithParamInterface<TrimCase> {};

TEST_P(TrimmedSpritePixels, EqualTheWholeQuads) {
  const TrimCase& c = GetParam();
  const Image expected = draw(place(whole_.get(), c));
  const Image actual = draw(place(trimmed_.get(), c));
  ASSERT_EQ(expected.getWidth(), actual.getWidth());
  ASSERT_EQ(expected.getHeight(), actual.getHeight());
  // The background is sampled from the frame rather than computed from 0.5, so its rounding does
  // not matter. Each case must leave this spot unpainted.
  const Color4B grey = at(expected, 0.f, 0.f);
  int drawn = 0, differing = 0, worst = 0;
  std::string first;
  for (int y = 0; y < expected.getHeight(); ++y)
    for (int x = 0; x < expected.getWidth(); ++x) {
      const Color4B e = expected.getPixel(x, y), a = actual.getPixel(x, y);
      // Judged by the whole quad's frame: a pixel that has exactly the background colour counts as
      // not drawn.
      const bool untouched = e.r == grey.r && e.g == grey.g && e.b == grey.b;
      if (!untouched) ++drawn;
      // The largest channel difference decides, with one step of tolerance on drawn pixels. An
      // expected 200 against an actual 201 passes, but a background pixel that is off by 1 counts
      // as differing.
      const int d = std::max({std::abs(e.r - a.r), std::abs(e.g - a.g), std::abs(e.b - a.b)});
      // Where nothing is drawn the frame must stay exactly as it was.
      if (d > (untouched ? 0 : 1)) {
        if (first.empty())
          first = "at " + std::to_string(x) + "," + std::to_string(y) + ": " + str(a) +
                  " expected " + str(e);
        ++differing;
      }
      worst = std::max(worst, d);
    }
  // Two blank frames would also be equal, so the sprite must have painted something.
  EXPECT_GT(drawn, 1000) << "the sprite must show";
  EXPECT_EQ(differing, 0) << first << " (largest difference " << worst << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrimmedSpritePixels,
    testing::Values(
        TrimCase{"plain", 1.f, 0.f, false, false, {}, false, 255, Color3B::WHITE},
        TrimCase{"scaled_twice", 2.f, 0.f, false, false, {}, false, 255, Color3B::WHITE},
        TrimCase{"scaled_down", 0.45f, 0.f, false, false, {}, false, 255, Color3B::WHITE},
        TrimCase{"turned", 1.1f, 33.f, false, false, {}, false, 255, Color3B::WHITE},
        TrimCase{"flipped_x", 1.f, 0.f, true, false, {}, false, 255, Color3B::WHITE},
        TrimCase{"flipped_both_scaled", 1.3f, 0.f, true, true, {}, false, 255, Color3B::WHITE},
        TrimCase{"sub_rectangle",
                 1.5f,
                 0.f,
                 false,
                 false,
                 {{13.f, 27.f}, {201.f, 190.f}},
                 false,
                 255,
                 Color3B::WHITE},
        TrimCase{"rotated_frame_flipped",
                 1.2f,
                 0.f,
                 false,
                 true,
                 {{20.f, 9.f}, {170.f, 230.f}},
                 true,
                 255,
                 Color3B::WHITE},
        TrimCase{"translucent_tinted", 1.f, 0.f, false, false, {}, false, 140, {255, 128, 60}},
        // Turned, the sprite draws its whole quad: pieces meeting on a corner would crack.
        TrimCase{"turned_translucent", 1.f, 12.f, false, false, {}, false, 140, {255, 128, 60}}),
    [](const testing::TestParamInfo<TrimCase>& info) { return info.param.name; });

// A stencil at an alpha threshold of 1 counts a sprite's whole rectangle, empty cells too.
TEST_F(TrimmedSprite, AsAStencilCountsItsWholeRectangle) {
  // Builds the same scene for either texture, so the two frames differ only if the stencil's area
  // does.
  const auto clipped = [&](Texture2D* texture) {
    scene()->removeAllChildren();
    ClippingNode* clip = ClippingNode::create(place(
        texture, TrimCase{"stencil", 1.f, 0.f, false, false, {}, false, 255, Color3B::WHITE}));
    clip->setAlphaThreshold(1.f);
    // The content is much larger than the sprite, so the stencil alone decides how much of it
    // shows.
    clip->addChild(LayerColor::create(Color4B{200, 30, 60, 255}, 720.f, 1280.f));
    scene()->addChild(clip);
    return render(Color4F{0.5f, 0.5f, 0.5f, 1.f});
  };
  const Image expected = clipped(whole_.get());
  const Image actual = clipped(trimmed_.get());
  int shown = 0, differing = 0;
  for (int y = 0; y < expected.getHeight(); ++y)
    for (int x = 0; x < expected.getWidth(); ++x) {
      const Color4B e = expected.getPixel(x, y), a = actual.getPixel(x, y);
      // Red 200 marks the layer's colour; the grey background has about 128.
      shown += e.r == 200 ? 1 : 0;
      differing += e.r != a.r || e.g != a.g || e.b != a.b ? 1 : 0;
    }
  // The bound is 32768 pixels. The picture's painted texels number only about 11,600, so a stencil
  // cut to their shape could not reach it.
  EXPECT_GT(shown, kSide * kSide / 2) << "the content shows through the whole rectangle";
  EXPECT_EQ(differing, 0);
}

TEST_F(TrimmedSprite, FillsOnlyTheCellsThatHoldTexels) {
  const TrimCase plain{"plain", 1.f, 0.f, false, false, {}, false, 255, Color3B::WHITE};
  double whole = 0.0, trimmed = 0.0;
  draw(place(whole_.get(), plain), &whole);
  draw(place(trimmed_.get(), plain), &trimmed);
  // The reference is used only before updateWithData() below, which leaves the texture without a
  // map.
  const CoverageMap& map = *trimmed_->getCoverage();
  int drawnCells = 0;
  for (int row = 0; row < map.getRows(); ++row)
    for (int column = 0; column < map.getColumns(); ++column)
      if (map.at(column, row) != CoverageMap::Cell::EMPTY) ++drawnCells;
  // With no empty cell the trimmed sprite would fill as much as the whole one and the test would
  // prove nothing.
  ASSERT_LT(drawnCells, map.getColumns() * map.getRows());
  // At scale 1 without rotation a texel covers one pixel, so a drawn cell fills its size squared:
  // 32 × 32 = 1024.
  const double cellArea = static_cast<double>(map.getCellSize()) * map.getCellSize();
  EXPECT_NEAR(whole, kSide * kSide, 1.0);
  EXPECT_NEAR(trimmed, drawnCells * cellArea, 1.0);

  // A redrawn texture has no map any more: the sprite goes back to its whole quad.
  const std::vector<std::uint8_t> opaque(16 * 16 * 4, 255);
  // The patch covers texels 120 to 135 both ways. Even this small update must bring back all 65536
  // filled pixels.
  trimmed_->updateWithData(opaque.data(), 120, 120, 16, 16);
  draw(place(trimmed_.get(), plain), &trimmed);
  EXPECT_NEAR(trimmed, kSide * kSide, 1.0);
}

}  // namespace
}  // namespace engine::test
