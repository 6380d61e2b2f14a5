#pragma once

#include <cairo.h>

#include <vector>

#include "tools/assetgen/draw/Canvas.h"
#include "tools/assetgen/draw/Color.h"
#include "tools/assetgen/draw/Random.h"
#include "tools/assetgen/draw/Shapes.h"
#include "tools/assetgen/puzzles/scenes/Textures.h"

// Building blocks of the puzzle pictures: flat, rounded, softly shaded shapes in the game's
// palette. Coordinates are cairo's (y grows downwards). Elements that sit on the ground take
// the ground line `baseY` and grow upwards from it.
namespace assetgen::scenes {

using draw::Canvas;
using draw::Point;
using draw::Random;
using draw::Rgba;

// Times of day change every colour of a scene together.
enum class TimeOfDay { Day, Dusk, Night };

struct Sky {
  Rgba top;
  Rgba bottom;
  Rgba cloud;
  Rgba cloudShade;
  Rgba haze;  // colour distant things fade towards
};
Sky skyFor(TimeOfDay t);

void fillRect(cairo_t* cr, double x, double y, double w, double h, const Rgba& c);
// A gradient sky between the sky's two colours, veiled with high cloud (see Textures.h for
// texturedSky, the one-colour form).
void gradientSky(cairo_t* cr, uint64_t seed, double w, double y0, double y1, const Sky& sky);

// The sun, cloud and bird stamps take one of several forms picked from where they stand, so
// scenes that place them differently never repeat one look.
void sun(cairo_t* cr, double cx, double cy, double r, const Rgba& c, bool halo = true);
void moon(cairo_t* cr, double cx, double cy, double r, const Rgba& c, const Rgba& sky);
void stars(cairo_t* cr, Random& rng, double x, double y, double w, double h, int count,
           const Rgba& c);
void cloud(cairo_t* cr, double x, double baseY, double w, const Rgba& c, const Rgba& shade);
void bird(cairo_t* cr, double x, double y, double size, const Rgba& c);

// A ridge line of smooth bumps from x = 0 to w, filled down to `bottom`.
void hills(cairo_t* cr, Random& rng, double w, double baseY, double amplitude, int bumps,
           const Rgba& c, double bottom);
// Hills with a lighter crest band and sprinkled tufts, for the nearest layer.
void grassyHills(cairo_t* cr, Random& rng, double w, double baseY, double amplitude, int bumps,
                 const Rgba& c, double bottom);
void mountain(cairo_t* cr, double cx, double baseY, double width, double height, const Rgba& rock,
              const Rgba& shade, const Rgba& snow);

void pineTree(cairo_t* cr, double x, double baseY, double h, const Rgba& c, const Rgba& dark,
              bool snowy = false);
void roundTree(cairo_t* cr, double x, double baseY, double h, const Rgba& leaf,
               const Rgba& leafDark, const Rgba& trunk);
void palmTree(cairo_t* cr, double x, double baseY, double h, double lean, const Rgba& leaf,
              const Rgba& trunk);
void bush(cairo_t* cr, double x, double baseY, double w, const Rgba& c);

struct HouseStyle {
  Rgba wall;
  Rgba roof;
  Rgba window{0.55, 0.82, 1.0, 1};
  Rgba door{0.5, 0.3, 0.18, 1};
  bool chimney = false;
  int floors = 1;
};
void house(cairo_t* cr, double x, double baseY, double w, double h, const HouseStyle& s);

void ripples(cairo_t* cr, Random& rng, double x, double y, double w, double h, int count,
             const Rgba& c);
void sailboat(cairo_t* cr, double x, double waterY, double size, const Rgba& hull, const Rgba& sail,
              const Rgba& sail2);
void fish(cairo_t* cr, double x, double y, double size, const Rgba& body, const Rgba& fin,
          bool facingLeft);
void flower(cairo_t* cr, double x, double y, double r, const Rgba& petal, const Rgba& centre,
            int petals = 5);
void tulip(cairo_t* cr, double x, double baseY, double h, const Rgba& petal, const Rgba& stem);
void fence(cairo_t* cr, double x0, double x1, double baseY, double h, const Rgba& c);
void balloon(cairo_t* cr, double cx, double cy, double r, const Rgba& a, const Rgba& b);
void grassTufts(cairo_t* cr, Random& rng, double x, double y, double w, double h, int count,
                const Rgba& c);
// Little dots of colour scattered in a region (flowers in a meadow, pebbles on a beach).
void speckles(cairo_t* cr, Random& rng, double x, double y, double w, double h, int count, double r,
              const std::vector<Rgba>& colors);

}  // namespace assetgen::scenes
