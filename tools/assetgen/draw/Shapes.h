#pragma once

#include <cairo.h>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "tools/assetgen/draw/Canvas.h"
#include "tools/assetgen/draw/Color.h"

// Path builders and paint helpers on top of cairo. Path functions only add to the current path
// (they start a new sub-path); paint functions consume it unless named *Preserve.
namespace assetgen::draw {

struct Point {
  double x = 0;
  double y = 0;
};

using ColorStops = std::initializer_list<std::pair<double, Rgba>>;
using PathFn = std::function<void(cairo_t*)>;

// --- paths -------------------------------------------------------------------------------
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);
void circlePath(cairo_t* cr, double cx, double cy, double radius);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
// A star with `points` tips, the first pointing up.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5,
              double roundness = 0);
void polygonPath(cairo_t* cr, const std::vector<Point>& points);
// A closed smooth curve through the points (Catmull-Rom turned into Béziers).
void smoothClosedPath(cairo_t* cr, const std::vector<Point>& points, double tension = 0.5);
// An open smooth curve through the points.
void smoothOpenPath(cairo_t* cr, const std::vector<Point>& points, double tension = 0.5);
// A fluffy cloud of overlapping circles resting on a flat base, width w, base at y.
void cloudPath(cairo_t* cr, double x, double y, double w, double h);
// A heart centred at (cx, cy), `size` wide.
void heartPath(cairo_t* cr, double cx, double cy, double size);

// --- paint -------------------------------------------------------------------------------
void setColor(cairo_t* cr, const Rgba& c);
void fill(cairo_t* cr, const Rgba& c);
void fillPreserve(cairo_t* cr, const Rgba& c);
void stroke(cairo_t* cr, const Rgba& c, double width);
void strokePreserve(cairo_t* cr, const Rgba& c, double width);

// Owns a cairo pattern.
class Pattern {
 public:
  explicit Pattern(cairo_pattern_t* p) : p_(p) {}
  ~Pattern() {
    if (p_) cairo_pattern_destroy(p_);
  }
  Pattern(Pattern&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  Pattern(const Pattern&) = delete;
  Pattern& operator=(const Pattern&) = delete;
  cairo_pattern_t* get() const { return p_; }

 private:
  cairo_pattern_t* p_;
};

Pattern linearGradient(double x0, double y0, double x1, double y1, ColorStops stops);
Pattern radialGradient(double cx, double cy, double r0, double r1, ColorStops stops);
void fillPattern(cairo_t* cr, const Pattern& pattern);
void fillPatternPreserve(cairo_t* cr, const Pattern& pattern);
// Fills the current path with a vertical gradient from `top` (at y0) to `bottom` (at y1).
void fillVertical(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom);

// --- effects -----------------------------------------------------------------------------
// Blurs the canvas in place (three box passes ≈ Gaussian with sigma ≈ radius / 2).
void blur(Canvas& canvas, double radius);
// Paints a soft shadow of the shape `path` traces, offset by (dx, dy), under whatever is
// drawn next. Draw the shape itself afterwards.
void dropShadow(Canvas& canvas, const PathFn& path, double dx, double dy, double blurRadius,
                const Rgba& color);
// A soft glow of `color` around the shape.
void glow(Canvas& canvas, const PathFn& path, double radius, const Rgba& color);
// Adds a glossy highlight over the top part of the current path's shape (the path must be set
// by `path`): a white sheen fading downwards, clipped to the shape.
void gloss(cairo_t* cr, const PathFn& path, double y0, double y1, double strength = 0.45);

// A rounded "candy" panel: soft shadow, dark rim, gradient body and top sheen — the look of
// every button and card of the game.
struct PanelStyle {
  Rgba body;
  Rgba rim;
  double radius = 24;
  double rimWidth = 6;
  double bevel = 8;  // height of the darker lip at the bottom
  double shadow = 10;
  double sheen = 0.35;
  Rgba outline = Rgba{0, 0, 0, 0};  // optional outer line (kInk) when a > 0
  double outlineWidth = 0;
};
void drawPanel(Canvas& canvas, double x, double y, double w, double h, const PanelStyle& style);

}  // namespace assetgen::draw
