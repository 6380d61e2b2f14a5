#include "tools/assetgen/worldmap/WorldMap.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/draw/Canvas.h"
#include "tools/assetgen/draw/Palette.h"
#include "tools/assetgen/draw/Random.h"
#include "tools/assetgen/draw/Shapes.h"
#include "tools/assetgen/draw/Text.h"
#include "tools/assetgen/fonts/Fonts.h"
#include "tools/assetgen/puzzles/scenes/Elements.h"
#include "tools/assetgen/util/Log.h"
#include "tools/assetgen/worldmap/MapSprites.h"

namespace assetgen::worldmap {

namespace {

using draw::Canvas;
using draw::fill;
using draw::Point;
using draw::Random;
using draw::Rgba;
namespace p = palette;
constexpr double kPi = 3.14159265358979323846;
// Markers further apart than this (map points) are not joined by the trail.
constexpr double kTrailLink = 260;

// Map points (origin lower left, y up) to picture pixels (origin top left, y down).
struct ToPicture {
  double mapHeight;
  Point operator()(double x, double y) const {
    return {x / kMapPictureScale, (mapHeight - y) / kMapPictureScale};
  }
  Point operator()(const Point& q) const { return (*this)(q.x, q.y); }
};

// The coast moved `offset` map points outwards (negative: inland), in picture pixels.
std::vector<Point> ring(const Island& island, double offset, const ToPicture& to,
                        int samples = 360) {
  std::vector<Point> pts;
  for (int i = 0; i < samples; ++i) {
    double a = 2 * kPi * i / samples;
    double r = island.coastRadius(a) + offset;
    pts.push_back(to(island.centerX() + r * std::cos(a), island.centerY() + r * std::sin(a)));
  }
  return pts;
}

// A ring with a little random wobble, so the beach and grass edges look drawn by hand.
std::vector<Point> wobblyRing(const Island& island, double offset, double wobble, Random& rng,
                              const ToPicture& to) {
  std::vector<Point> pts;
  const int samples = 120;
  for (int i = 0; i < samples; ++i) {
    double a = 2 * kPi * i / samples;
    double r = island.coastRadius(a) + offset + rng.range(-wobble, wobble);
    pts.push_back(to(island.centerX() + r * std::cos(a), island.centerY() + r * std::sin(a)));
  }
  return pts;
}

double nearestMarker(const std::vector<Point>& markers, double x, double y) {
  double d = 1e9;
  for (const auto& m : markers) d = std::min(d, std::hypot(m.x - x, m.y - y));
  return d;
}

// Where the lake lies (map points): off the mountains in the middle and as far as it can be from
// the trail, which joins the markers in list order, so the path never runs into the water.
Point lakePlace(const Island& island, const std::vector<Point>& markers) {
  std::vector<Point> trail;
  for (size_t i = 0; i < markers.size(); ++i) {
    trail.push_back(markers[i]);
    if (i + 1 == markers.size()) break;
    const Point& a = markers[i];
    const Point& b = markers[i + 1];
    if (std::hypot(b.x - a.x, b.y - a.y) > kTrailLink) continue;
    for (int k = 1; k < 8; ++k)
      trail.push_back({a.x + (b.x - a.x) * k / 8, a.y + (b.y - a.y) * k / 8});
  }
  Point best{island.centerX() - 250, island.centerY() + 40};
  double bestClearance = -1;
  for (double y = island.centerY() - 600; y <= island.centerY() + 600; y += 8) {
    for (double x = island.centerX() - 600; x <= island.centerX() + 600; x += 8) {
      const double fromCentre = std::hypot(x - island.centerX(), y - island.centerY());
      if (fromCentre < 240 || island.inland(x, y) < 170) continue;
      // The lake is an ellipse twice as wide as tall: measure clearance in its own shape.
      double clearance = 1e9;
      for (const auto& t : trail) {
        clearance = std::min(clearance, std::hypot((t.x - x) / 1.5, t.y - y));
      }
      if (clearance > bestClearance + 1e-9) {
        bestClearance = clearance;
        best = {x, y};
      }
    }
  }
  return best;
}

void drawIsland(Canvas& canvas, const Island& island, const std::vector<PuzzleSource>& puzzles) {
  cairo_t* cr = canvas.cr();
  const ToPicture to{double(island.map().height)};
  Random rng(7);
  std::vector<Point> markers;
  for (const auto& pz : puzzles) markers.push_back({double(pz.x), double(pz.y)});
  const Point lakeAt = lakePlace(island, markers);

  // Shallow water and surf around the coast.
  draw::smoothClosedPath(cr, ring(island, 70, to, 180));
  fill(cr, p::kShallow.withAlpha(0.45));
  draw::smoothClosedPath(cr, ring(island, 34, to, 180));
  fill(cr, p::kShallow.withAlpha(0.8));
  draw::smoothClosedPath(cr, ring(island, 10, to, 180));
  draw::stroke(cr, p::kFoam, 5);
  // Beach, then grass with a darker rim where it meets the sand.
  draw::smoothClosedPath(cr, wobblyRing(island, 4, 4, rng, to));
  fill(cr, p::kSand);
  draw::smoothClosedPath(cr, wobblyRing(island, -34, 8, rng, to));
  fill(cr, p::kGrassDark);
  draw::smoothClosedPath(cr, wobblyRing(island, -42, 8, rng, to));
  fill(cr, p::kGrass);

  cairo_save(cr);
  draw::smoothClosedPath(cr, ring(island, -42, to, 180));
  cairo_clip(cr);
  // Lighter meadows and darker patches give the grass some relief.
  for (int i = 0; i < 60; ++i) {
    double a = rng.range(0, 2 * kPi), f = rng.range(0, 0.9);
    double r = f * island.coastRadius(a);
    Point c = to(island.centerX() + r * std::cos(a), island.centerY() + r * std::sin(a));
    draw::ellipsePath(cr, c.x, c.y, rng.range(20, 50), rng.range(12, 30));
    fill(cr, (i % 3 ? p::kGrass.lighter(0.12) : p::kGrassDark.lighter(0.1)).withAlpha(0.6));
  }
  // Fields, quilted, in the east.
  const Rgba fieldColors[] = {Rgba::hex(0xf6d55c), Rgba::hex(0xb6e07a), Rgba::hex(0xe3a857)};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 2; ++j) {
      Point c = to(island.centerX() + 430 + i * 62, island.centerY() - 180 + j * 70);
      cairo_save(cr);
      cairo_translate(cr, c.x, c.y);
      cairo_rotate(cr, 0.15);
      draw::roundedRectPath(cr, -14, -16, 28, 32, 4);
      fill(cr, fieldColors[size_t(i + j) % 3]);
      for (int k = -12; k <= 12; k += 6) {
        cairo_move_to(cr, -12, k);
        cairo_line_to(cr, 12, k);
      }
      draw::stroke(cr, fieldColors[size_t(i + j) % 3].darker(0.15), 1);
      cairo_restore(cr);
    }
  }
  cairo_restore(cr);

  // Flowers sprinkled everywhere on the grass.
  for (int i = 0; i < 260; ++i) {
    double a = rng.range(0, 2 * kPi), f = rng.range(0, 0.9);
    double r = f * island.coastRadius(a);
    Point c = to(island.centerX() + r * std::cos(a), island.centerY() + r * std::sin(a));
    draw::circlePath(cr, c.x, c.y, 1.8);
    const Rgba colors[] = {p::kWhite, p::kYellow, p::kPink};
    fill(cr, colors[size_t(i) % 3]);
  }
  // A lake with a little river...
  Point lake = to(lakeAt);
  cairo_move_to(cr, lake.x, lake.y);
  // ...running out to the nearest coast.
  const double outward = std::atan2(lakeAt.y - island.centerY(), lakeAt.x - island.centerX());
  const double mouthR = island.coastRadius(outward) - 10;
  Point mouth = to(island.centerX() + mouthR * std::cos(outward),
                   island.centerY() + mouthR * std::sin(outward));
  cairo_curve_to(cr, lake.x - 30, lake.y + 30, mouth.x + 40, mouth.y - 30, mouth.x, mouth.y);
  draw::stroke(cr, p::kSeaLight, 9);
  draw::ellipsePath(cr, lake.x, lake.y, 46, 30);
  fill(cr, p::kSand);
  draw::ellipsePath(cr, lake.x, lake.y, 41, 26);
  fill(cr, p::kSeaLight);
  draw::ellipsePath(cr, lake.x - 12, lake.y - 8, 14, 6);
  fill(cr, p::kFoam.withAlpha(0.6));

  // Mountains in the north, forests and a village, kept clear of the marker places so every
  // marker stands on open ground.
  struct Feature {
    double x, y;
  };
  std::vector<Feature> mountains, forests;
  for (int i = 0; i < 4000 && (mountains.size() < 7 || forests.size() < 40); ++i) {
    double a = rng.range(0, 2 * kPi), f = rng.range(0.0, 0.78);
    double r = f * island.coastRadius(a);
    double x = island.centerX() + r * std::cos(a), y = island.centerY() + r * std::sin(a);
    if (nearestMarker(markers, x, y) < (f < 0.3 ? 110 : 80)) continue;
    if (std::hypot(x - lakeAt.x, y - lakeAt.y) < 120) continue;
    // Mountains rise in the middle of the island, inside the trail's last loop.
    bool central = f < 0.3;
    if (central && mountains.size() < 7) {
      mountains.push_back({x, y});
    } else if (forests.size() < 40 && !central) {
      forests.push_back({x, y});
    }
  }
  // Drawn back to front (north first) so nearer things overlap farther ones.
  struct Placed {
    Feature at;
    bool mountain;
  };
  std::vector<Placed> all;
  for (const auto& m : mountains) all.push_back({m, true});
  for (const auto& f : forests) all.push_back({f, false});
  std::sort(all.begin(), all.end(), [](auto& a, auto& b) { return a.at.y > b.at.y; });
  for (const auto& item : all) {
    Point c = to(item.at.x, item.at.y);
    if (item.mountain) {
      double s = rng.range(0.8, 1.2);
      scenes::mountain(cr, c.x, c.y + 24 * s, 96 * s, 74 * s, p::kRock, p::kRockDark, p::kSnow);
      continue;
    }
    for (int k = 0; k < 4; ++k) {
      double dx = rng.range(-18, 18), dy = rng.range(-10, 10);
      if (rng.chance(0.5)) {
        scenes::pineTree(cr, c.x + dx, c.y + dy + 12, rng.range(22, 30), p::kForest,
                         p::kForestDark);
      } else {
        scenes::roundTree(cr, c.x + dx, c.y + dy + 12, rng.range(22, 30), p::kGrassDark, p::kForest,
                          p::kWoodDark);
      }
    }
  }

  // The trail: from the harbour on the south coast through every marker in list order.
  if (!markers.empty()) {
    std::vector<Point> trail;
    const Point first = markers.front();
    const double a0 = std::atan2(first.y - island.centerY(), first.x - island.centerX());
    const double r0 = island.coastRadius(a0) - 10;
    trail.push_back(to(island.centerX() + r0 * std::cos(a0), island.centerY() + r0 * std::sin(a0)));
    for (const auto& m : markers) trail.push_back(to(m));
    // The trail only links neighbours: a puzzle placed later on a free spot far away (see
    // add-puzzle) stands on its own instead of dragging a line across the island.
    std::vector<std::vector<Point>> runs(1);
    for (size_t i = 0; i < trail.size(); ++i) {
      if (i > 0 && std::hypot(trail[i].x - trail[i - 1].x, trail[i].y - trail[i - 1].y) >
                       kTrailLink / kMapPictureScale) {
        runs.emplace_back();
      }
      runs.back().push_back(trail[i]);
    }
    for (const auto& run : runs) {
      if (run.size() < 2) continue;
      cairo_new_path(cr);
      draw::smoothOpenPath(cr, run, 0.6);
      draw::setColor(cr, p::kWoodDark.withAlpha(0.35));
      cairo_set_line_width(cr, 9);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
      draw::smoothOpenPath(cr, run, 0.6);
      const double dashes[] = {7, 7};
      cairo_set_dash(cr, dashes, 2, 0);
      draw::stroke(cr, p::kCream, 5);
      cairo_set_dash(cr, nullptr, 0, 0);
    }
    // The harbour where the trail starts: a jetty and a boat.
    Point h = trail.front();
    Point out = to(island.centerX() + (r0 + 70) * std::cos(a0),
                   island.centerY() + (r0 + 70) * std::sin(a0));
    cairo_move_to(cr, h.x, h.y);
    cairo_line_to(cr, out.x, out.y);
    draw::stroke(cr, p::kWood, 8);
    scenes::sailboat(cr, out.x + 22, out.y + 6, 30, p::kRed, p::kWhite, p::kCream);
  }

  // A village beside the lake.
  for (int i = 0; i < 5; ++i) {
    const double hx = lakeAt.x - 80 + (i % 3) * 34, hy = lakeAt.y + 100 + (i / 3) * 30;
    Point c = to(hx, hy);
    if (nearestMarker(markers, hx, hy) < 70 || island.inland(hx, hy) < 40) {
      continue;
    }
    scenes::HouseStyle s{i % 2 ? p::kCream : Rgba::hex(0xffd6a5), i % 3 ? p::kRoof : p::kBlueDark};
    scenes::house(cr, c.x - 8, c.y + 8, 16, 17, s);
  }
  // Palms and rocks along the beach.
  for (int i = 0; i < 16; ++i) {
    double a = 2 * kPi * i / 16 + rng.range(-0.1, 0.1);
    double r = island.coastRadius(a) - 18;
    double x = island.centerX() + r * std::cos(a), y = island.centerY() + r * std::sin(a);
    if (nearestMarker(markers, x, y) < 70) continue;
    Point c = to(x, y);
    if (i % 3 == 0) {
      draw::ellipsePath(cr, c.x, c.y, 8, 5);
      fill(cr, p::kRockDark);
    } else {
      scenes::palmTree(cr, c.x, c.y + 6, 26, rng.range(-0.2, 0.2), p::kGrassDark, p::kWood);
    }
  }
}

void drawSeaTexture(Canvas& canvas, const Island& island) {
  cairo_t* cr = canvas.cr();
  Random rng(11);
  const ToPicture to{double(island.map().height)};
  // Small light arcs scattered over open water; the game nudges this picture up and down by a
  // point each second, which makes them glitter.
  for (int i = 0; i < 2600; ++i) {
    double x = rng.range(0, island.map().width), y = rng.range(0, island.map().height);
    if (island.inland(x, y) > -30) continue;
    Point c = to(x, y);
    double len = rng.range(5, 11);
    cairo_move_to(cr, c.x - len, c.y);
    cairo_curve_to(cr, c.x - len / 2, c.y - 3, c.x + len / 2, c.y - 3, c.x + len, c.y);
    draw::stroke(cr, p::kFoam.withAlpha(rng.range(0.18, 0.4)), 1.6);
  }
  for (int i = 0; i < 140; ++i) {
    double x = rng.range(0, island.map().width), y = rng.range(0, island.map().height);
    if (island.inland(x, y) > -60) continue;
    Point c = to(x, y);
    draw::ellipsePath(cr, c.x, c.y, rng.range(14, 40), rng.range(4, 9));
    fill(cr, p::kSeaDeep.withAlpha(0.18));
  }
}

void regionShadowed(Canvas& page, const worldmap::SpriteRegion& r, const draw::PathFn& shape,
                    const Rgba& body, const Rgba& shade) {
  cairo_t* cr = page.cr();
  cairo_save(cr);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_clip(cr);
  cairo_translate(cr, r.x, r.y);
  shape(cr);
  fill(cr, shade);
  cairo_translate(cr, 0, -4);
  shape(cr);
  fill(cr, body);
  cairo_restore(cr);
}

const worldmap::SpriteRegion& region(const SpriteRegion* regions, size_t n, const char* name) {
  for (size_t i = 0; i < n; ++i) {
    if (std::string_view(regions[i].name) == name) return regions[i];
  }
  return regions[0];
}

Canvas drawCloudPage() {
  Canvas page(kCloudPageWidth, kCloudPageHeight);
  const auto n = std::size(kCloudRegions);
  auto cloudIn = [&](const char* name, double squash) {
    const auto& r = region(kCloudRegions, n, name);
    const double w = r.width - 12, h = (r.height - 10) * squash;
    regionShadowed(
        page, r, [&](cairo_t* cr) { draw::cloudPath(cr, 6, r.height - 6, w, h); },
        p::kWhite.withAlpha(0.96), p::kCloudShade);
  };
  cloudIn("cloud1", 1.0);
  cloudIn("cloud2", 0.9);
  cloudIn("cloud3", 0.85);
  const auto& puff = region(kCloudRegions, n, "cloud_puff");
  regionShadowed(
      page, puff,
      [&](cairo_t* cr) {
        draw::circlePath(cr, 30, 36, 22);
        draw::circlePath(cr, 58, 32, 26);
        draw::circlePath(cr, 76, 42, 14);
      },
      p::kWhite.withAlpha(0.96), p::kCloudShade);
  // The shadow a cloud throws onto the sea: soft, dark blue, translucent.
  const auto& sh = region(kCloudRegions, n, "cloud_shadow");
  Canvas shadow(sh.width, sh.height);
  draw::ellipsePath(shadow.cr(), sh.width / 2.0, sh.height / 2.0, sh.width / 2.0 - 14,
                    sh.height / 2.0 - 12);
  fill(shadow.cr(), p::kSeaDeep.darker(0.4).withAlpha(0.3));
  draw::blur(shadow, 12);
  page.drawCanvas(shadow, sh.x, sh.y);
  return page;
}

Canvas drawWavePage() {
  Canvas page(kWavePageWidth, kWavePageHeight);
  cairo_t* cr = page.cr();
  const auto n = std::size(kWaveRegions);
  auto crest = [&](const char* name) {
    const auto& r = region(kWaveRegions, n, name);
    cairo_save(cr);
    cairo_translate(cr, r.x, r.y);
    const double w = r.width - 8, h = r.height - 6, x0 = 4, base = r.height - 4;
    // A rolling crest: dark blue underside, white curling top, a foam lip.
    cairo_new_path(cr);
    cairo_move_to(cr, x0, base);
    cairo_curve_to(cr, x0 + w * 0.25, base - h * 0.2, x0 + w * 0.45, base - h * 0.95, x0 + w * 0.7,
                   base - h * 0.9);
    cairo_curve_to(cr, x0 + w * 0.85, base - h * 0.85, x0 + w * 0.9, base - h * 0.55, x0 + w * 0.8,
                   base - h * 0.45);
    cairo_curve_to(cr, x0 + w * 0.88, base - h * 0.3, x0 + w * 0.95, base - h * 0.1, x0 + w, base);
    cairo_close_path(cr);
    fill(cr, p::kSeaDeep);
    cairo_new_path(cr);
    cairo_move_to(cr, x0 + w * 0.08, base - 2);
    cairo_curve_to(cr, x0 + w * 0.3, base - h * 0.3, x0 + w * 0.45, base - h * 0.85, x0 + w * 0.68,
                   base - h * 0.82);
    cairo_curve_to(cr, x0 + w * 0.8, base - h * 0.78, x0 + w * 0.84, base - h * 0.6, x0 + w * 0.76,
                   base - h * 0.52);
    cairo_curve_to(cr, x0 + w * 0.6, base - h * 0.55, x0 + w * 0.5, base - h * 0.3, x0 + w * 0.4,
                   base - 2);
    cairo_close_path(cr);
    fill(cr, p::kWhite);
    for (int i = 0; i < 4; ++i) {
      draw::circlePath(cr, x0 + w * (0.55 + i * 0.1), base - 3 - (i % 2) * 2, 2.5);
    }
    fill(cr, p::kFoam);
    cairo_restore(cr);
  };
  crest("wave_crest");
  crest("wave_crest_small");
  const auto& foam = region(kWaveRegions, n, "wave_foam");
  for (int i = 0; i < 7; ++i) {
    draw::circlePath(cr, foam.x + 8 + i * 13, foam.y + foam.height / 2.0 + (i % 2 ? 3 : -3),
                     4.5 - std::abs(i - 3) * 0.6);
  }
  fill(cr, p::kWhite.withAlpha(0.9));
  const auto& sp = region(kWaveRegions, n, "wave_sparkle");
  draw::starPath(cr, sp.x + sp.width / 2.0, sp.y + sp.height / 2.0, 12, 3, 4);
  fill(cr, p::kWhite);
  return page;
}

Canvas drawComingSoonPage(const std::filesystem::path& root) {
  Canvas page(kComingSoonPageWidth, kComingSoonPageHeight);
  cairo_t* cr = page.cr();
  const auto n = std::size(kComingSoonRegions);
  auto heavy = loadGameFont(root, GameFont::SaboFilled);
  // The card: a framed square like a puzzle marker, purple with a big question mark.
  const auto& card = region(kComingSoonRegions, n, "coming_soon_card");
  draw::roundedRectPath(cr, card.x + 2, card.y + 2, 68, 68, 10);
  fill(cr, p::kInk);
  draw::roundedRectPath(cr, card.x + 5, card.y + 5, 62, 62, 8);
  fill(cr, p::kWhite);
  draw::roundedRectPath(cr, card.x + 8, card.y + 8, 56, 56, 6);
  draw::fillVertical(cr, card.y + 8, card.y + 64, p::kPurple.lighter(0.2), p::kPurpleDark);
  for (int i = 0; i < 4; ++i) {
    draw::circlePath(cr, card.x + 16 + i * 14, card.y + 56, 2);
  }
  fill(cr, p::kWhite.withAlpha(0.5));
  // The card's face holds only a faint puzzle piece: the one question mark is the loose one
  // the animation rocks over it (a second, printed one showed through beside it).
  const double pcx = card.x + 36, pcy = card.y + 32, half = 13, knob = 5.5;
  draw::roundedRectPath(cr, pcx - half, pcy - half, 2 * half, 2 * half, 3);
  draw::circlePath(cr, pcx, pcy - half, knob);
  draw::circlePath(cr, pcx + half, pcy, knob);
  fill(cr, p::kWhite.withAlpha(0.22));
  // A loose question mark the animation bounces over the card.
  const auto& q = region(kComingSoonRegions, n, "coming_soon_question");
  draw::TextStyle qs{heavy, 46, p::kYellow, p::kInk, 3};
  if (heavy) draw::drawText(cr, qs, "?", q.x + q.width / 2.0, q.y + q.height / 2.0);
  // The ribbon.
  const auto& rb = region(kComingSoonRegions, n, "coming_soon_ribbon");
  draw::polygonPath(cr, {{rb.x + 2.0, rb.y + 8.0},
                         {rb.x + 14.0, rb.y + 8.0},
                         {rb.x + 14.0, rb.y + 28.0},
                         {rb.x + 2.0, rb.y + 28.0},
                         {rb.x + 8.0, rb.y + 18.0}});
  draw::polygonPath(cr, {{rb.x + rb.width - 2.0, rb.y + 8.0},
                         {rb.x + rb.width - 14.0, rb.y + 8.0},
                         {rb.x + rb.width - 14.0, rb.y + 28.0},
                         {rb.x + rb.width - 2.0, rb.y + 28.0},
                         {rb.x + rb.width - 8.0, rb.y + 18.0}});
  fill(cr, p::kOrangeDark);
  draw::roundedRectPath(cr, rb.x + 10, rb.y + 3, rb.width - 20, 24, 5);
  fill(cr, p::kInk);
  draw::roundedRectPath(cr, rb.x + 12, rb.y + 5, rb.width - 24, 20, 4);
  fill(cr, p::kYellow);
  draw::TextStyle soon{heavy, 18, p::kInk};
  soon.letterSpacing = 1.5;
  if (heavy) draw::drawText(cr, soon, "SOON", rb.x + rb.width / 2.0, rb.y + 15.5);
  // Sparkle and padlock.
  const auto& sp = region(kComingSoonRegions, n, "coming_soon_sparkle");
  draw::starPath(cr, sp.x + 14, sp.y + 14, 12, 4, 4);
  fill(cr, p::kYellow);
  const auto& lk = region(kComingSoonRegions, n, "coming_soon_lock");
  cairo_new_path(cr);
  cairo_arc(cr, lk.x + 20, lk.y + 20, 11, kPi, 2 * kPi);
  draw::stroke(cr, p::kGreyDark, 6);
  draw::roundedRectPath(cr, lk.x + 5, lk.y + 20, 30, 24, 6);
  fill(cr, p::kYellowDark);
  draw::roundedRectPath(cr, lk.x + 7, lk.y + 22, 26, 18, 5);
  fill(cr, p::kYellow);
  draw::circlePath(cr, lk.x + 20, lk.y + 30, 4);
  fill(cr, p::kInk);
  return page;
}

}  // namespace

bool generateWorldMap(const std::filesystem::path& root, const Island& island,
                      const std::vector<PuzzleSource>& puzzles) {
  const int w = island.map().width / kMapPictureScale, h = island.map().height / kMapPictureScale;
  const auto dir = root / "content/world_map";
  bool ok = true;
  Canvas map(w, h);
  drawIsland(map, island, puzzles);
  ok = map.savePng(dir / "main_map.png") && ok;
  Canvas sea(w, h);
  drawSeaTexture(sea, island);
  ok = sea.savePng(dir / "main_map_wave.png") && ok;
  ok = drawCloudPage().savePng(dir / "cloud.png") && ok;
  ok = drawWavePage().savePng(dir / "wave.png") && ok;
  ok = drawComingSoonPage(root).savePng(dir / "coming_soon.png") && ok;
  if (!ok) failure("world map: cannot write the pictures under %s", dir.c_str());
  return ok;
}

}  // namespace assetgen::worldmap
