#pragma once

#include <cairo.h>

#include <cstdint>

#include "tools/assetgen/draw/Color.h"
#include "tools/assetgen/draw/Random.h"

// Texture and incident for the large areas of a picture. A plain sky, sea, wall or field cut
// into pieces gives a run of tiles nobody can place; these fills keep the picture's calm look
// (soft gradients, thin veils, scattered small marks in the area's own colours) while giving
// every stretch of it something of its own. Each takes a seed, so the same recipe always draws
// the same marks.
namespace assetgen::scenes {

using draw::Random;
using draw::Rgba;

// A sky from a deeper shade at the top to a paler one at y0 + h, with thin veils of high cloud.
void texturedSky(cairo_t* cr, uint64_t seed, double w, double h, const Rgba& c);
// Thin, soft streaks of high cloud (cirrus), lighter than the sky, in the given box.
void skyVeils(cairo_t* cr, Random& rng, double x, double y, double w, double h, int count,
              const Rgba& c);
// Water from a paler far edge to a deeper near one, with ripple dashes and sparkles growing
// larger towards the viewer.
void texturedWater(cairo_t* cr, uint64_t seed, double x, double y, double w, double h,
                   const Rgba& c, bool night = false);
// A field or lawn: a gentle gradient, scattered strokes of grass and dots of lighter and
// darker ground.
void texturedGround(cairo_t* cr, uint64_t seed, double x, double y, double w, double h,
                    const Rgba& c);
// Sand and snow: soft drifts and a fine scatter of grains or sparkle.
void texturedDrift(cairo_t* cr, uint64_t seed, double x, double y, double w, double h,
                   const Rgba& c);
// Walls: running brick courses, or wooden planks with grain and knots.
void brickWall(cairo_t* cr, uint64_t seed, double x, double y, double w, double h, const Rgba& c);
void plankWall(cairo_t* cr, uint64_t seed, double x, double y, double w, double h, const Rgba& c,
               bool vertical = true);
// Wallpaper of small repeated motifs (dots, diamonds or flowers, chosen by the seed) over a
// gradient, for indoor scenes.
void wallpaper(cairo_t* cr, uint64_t seed, double x, double y, double w, double h, const Rgba& c);

// The recurring sky motifs, each drawn in one of several forms chosen by the seed, so no two
// scenes share the same stamp.
void sunMotif(cairo_t* cr, uint64_t seed, double cx, double cy, double r, const Rgba& c);
void cloudMotif(cairo_t* cr, uint64_t seed, double x, double baseY, double w, const Rgba& c,
                const Rgba& shade);
// A few birds in flight: a loose flock or a V, of varied sizes and wing beats.
void flockMotif(cairo_t* cr, uint64_t seed, double x, double y, double size, const Rgba& c);

}  // namespace assetgen::scenes
