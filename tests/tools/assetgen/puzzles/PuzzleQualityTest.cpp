/*
 * Tests the picture checks that keep dull, duplicated or partly unpainted puzzles out. Pictures
 * are drawn in code from fixed seeds, cut into tiles and measured by measurePicture; checkQuality
 * then judges the whole list, because outlines are compared between pictures. It also writes the
 * closest match back into the entries, so the overlap fields mean something only after that call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tools/assetgen/draw/Random.h"
#include "tools/assetgen/draw/Shapes.h"
#include "tools/assetgen/puzzles/PuzzleQuality.h"

namespace assetgen {
namespace {

using draw::Canvas;
using draw::Pixels;
using draw::Rgba;

// Both grids used here cut this size into whole square cells: 120 pixels for 4 by 5 and 60 for 8
// by 10.
constexpr int kW = 480, kH = 600;

// A busy picture of its own: scattered discs and bars in many colours over a gradient, so every
// tile holds something different. (Nearby seeds give shifted copies of one random sequence, so
// the fixtures spread them far apart.)
Canvas busyPicture(uint64_t seed) {
  Canvas c(kW, kH);
  cairo_t* cr = c.cr();
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kH);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.2, 0.5, 0.9);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.9, 0.8, 0.4);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  // The generator is seeded from the argument alone, so calling this twice with one seed draws the
  // same picture. The test of the unpainted hole needs that.
  draw::Random rng(seed * 100003);
  for (int i = 0; i < 160; ++i) {
    cairo_set_source_rgb(cr, rng.unit(), rng.unit(), rng.unit());
    if (rng.chance(0.5)) {
      cairo_arc(cr, rng.range(0, kW), rng.range(0, kH), rng.range(6, 30), 0, 2 * M_PI);
    } else {
      cairo_rectangle(cr, rng.range(0, kW), rng.range(0, kH), rng.range(8, 60), rng.range(4, 20));
    }
    cairo_fill(cr);
  }
  return c;
}

// The same drawing in other colours: every channel inverted and darkened, as a night version.
Canvas recoloured(const Canvas& src) {
  // Channels are swapped as well as inverted: pure red (255, 0, 0) becomes about (153, 0, 178).
  // Every pixel stays in place and keeps its alpha, so the colours change but the edges do not
  // move.
  Pixels p = src.pixels();
  for (size_t i = 0; i < p.rgba.size(); i += 4) {
    uint8_t r = p.rgba[i], gr = p.rgba[i + 1], b = p.rgba[i + 2];
    p.rgba[i] = uint8_t((255 - b) * 0.6);
    p.rgba[i + 1] = uint8_t((255 - r) * 0.6);
    p.rgba[i + 2] = uint8_t((255 - gr) * 0.7);
  }
  return Canvas::fromPixels(p);
}

// Here rows counts cells across and columns counts cells down, so the width is divided by rows.
// Tiles come out left to right, then top to bottom. Division drops any remainder, so a size that
// doesn't divide evenly would lose a strip at the right or bottom.
std::vector<Pixels> cut(const Canvas& c, int rows, int columns) {
  std::vector<Pixels> tiles;
  const int cw = c.width() / rows, ch = c.height() / columns;
  for (int y = 0; y < columns; ++y) {
    for (int x = 0; x < rows; ++x) tiles.push_back(c.crop(x * cw, y * ch, cw, ch).pixels());
  }
  return tiles;
}

PuzzleQuality measured(const std::string& id, const Canvas& c, int rows = 4, int columns = 5) {
  // The same pixels serve as both pictures, so no difference between them can add a problem. The
  // overlap fields start empty for checkQuality to fill in.
  return {id, measurePicture(c.pixels(), c.pixels(), cut(c, rows, columns)), 0, {}};
}

TEST(PuzzleQualityTest, BusyDistinctPicturesPass) {
  // The two use different grids, yet are still compared with each other.
  std::vector<PuzzleQuality> q = {measured("a", busyPicture(1)),
                                  measured("b", busyPicture(2), 8, 10)};
  EXPECT_TRUE(checkQuality(q).empty());
  EXPECT_EQ(q[0].figures.flatTiles, 0);
  EXPECT_EQ(q[0].worstOverlapWith, "b");
  EXPECT_LT(q[0].worstOverlap, QualityBar{}.maxOutlineOverlap);
}

TEST(PuzzleQualityTest, AFlatPictureFailsWithItsShare) {
  Canvas plain(kW, kH);
  plain.clear(Rgba{0.55, 0.8, 1, 1});
  std::vector<PuzzleQuality> q = {measured("sky", plain)};
  auto problems = checkQuality(q);
  // With a single picture there is no other to match, so the flat tiles are the only problem
  // reported.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "sky: 100.0 % flat tiles, 20 of 20 (at most 10 %)");
}

TEST(PuzzleQualityTest, FlatTilesAreCountedUpToTheLimit) {
  // Paint plain cells over a busy picture: 2 of 20 is the most a puzzle may have.
  for (int plainCells : {2, 3}) {
    Canvas c = busyPicture(5);
    for (int i = 0; i < plainCells; ++i) {
      // Each rectangle covers exactly one 120-pixel cell of the top row, so the number painted
      // equals the number of flat tiles. Two of 20 is 10 % and passes; three is 15 % and fails.
      cairo_rectangle(c.cr(), i * 120, 0, 120, 120);
      draw::fill(c.cr(), Rgba{0.3, 0.6, 0.3, 1});
    }
    std::vector<PuzzleQuality> q = {measured("p", c)};
    EXPECT_EQ(q[0].figures.flatTiles, plainCells);
    EXPECT_EQ(checkQuality(q).size(), plainCells > 2 ? 1u : 0u) << plainCells << " plain cells";
  }
}

TEST(PuzzleQualityTest, ARecolourFailsOnItsOutlines) {
  Canvas day = busyPicture(7);
  std::vector<PuzzleQuality> q = {measured("day", day), measured("night", recoloured(day)),
                                  measured("other", busyPicture(8))};
  auto problems = checkQuality(q);
  // The matching pair is reported once, under the earlier picture, although both entries record
  // the overlap.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("day: its outlines match night's"), std::string::npos) << problems[0];
  EXPECT_EQ(q[1].worstOverlapWith, "day");
  EXPECT_GT(q[1].worstOverlap, 0.9);
  EXPECT_EQ(q[2].figures.flatTiles, 0);
}

TEST(PuzzleQualityTest, AnUnpaintedHoleFailsButSmallSpecksDoNot) {
  for (int side : {6, 12}) {
    Canvas painted = busyPicture(9);
    cairo_t* cr = painted.cr();
    // The clear operator sets pixels fully transparent instead of painting a colour.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, 200, 300, side, side);
    cairo_fill(cr);
    // The hole is only in the first picture; the second picture and the tiles come from an intact
    // drawing with the same seed. That keeps the flat tile count out of the result.
    std::vector<PuzzleQuality> q = {
        {"p",
         measurePicture(painted.pixels(), busyPicture(9).pixels(), cut(busyPicture(9), 4, 5)),
         0,
         {}}};
    // Whole-pixel corners leave no half-covered edge, so the region measures exactly 36 or 144
    // pixels.
    EXPECT_EQ(q[0].figures.largestBlankRegion, side * side);
    EXPECT_EQ(checkQuality(q).size(), side * side >= QualityBar{}.minBlankRegion ? 1u : 0u) << side;
  }
}

TEST(PuzzleQualityTest, LuminanceSpreadOfKnownTiles) {
  Canvas halves(10, 10);
  halves.clear(Rgba{0, 0, 0, 1});
  cairo_rectangle(halves.cr(), 0, 0, 10, 5);
  draw::fill(halves.cr(), Rgba{1, 1, 1, 1});
  // Half the pixels are 0 and half are 255, so the mean is 127.5 and every pixel lies 127.5 away
  // from it.
  EXPECT_NEAR(luminanceStdDev(halves.pixels()), 127.5, 0.5);
  Canvas plain(10, 10);
  plain.clear(Rgba{0.2, 0.4, 0.6, 1});
  EXPECT_EQ(luminanceStdDev(plain.pixels()), 0);
}

}  // namespace
}  // namespace assetgen
