/*
 * Cairo drawing helpers, from bare outlines up to finished panels. Path builders append to the
 * context's current path, and the paint functions then set a source and fill or stroke it. The
 * effects that blur work on a separate layer: they trace the shape there under the canvas's
 * transform, soften the raw pixels with repeated box averages, and paint the layer back. Panels
 * combine all of this from back to front, so the order of the steps decides what stays visible.
 */
#include "tools/assetgen/draw/Shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen::draw {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// The radius is clamped to half the shorter side: a 100×20 box asked for radius 24 gets 10 and
// becomes a pill. The straight edges are never drawn explicitly, because cairo_arc joins the
// current point to the start of each arc with a line.
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius) {
  double r = std::max(0.0, std::min({radius, w / 2, h / 2}));
  // Forgets the current point, so the first arc is not joined by a line to whatever was already in
  // the path.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void circlePath(cairo_t* cr, double cx, double cy, double radius) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
  cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // A zero scale factor would put the context into an error state, so flat ellipses add nothing.
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_close_path(cr);
  // Restoring undoes the scale but keeps the path, so a later stroke has an even width rather than
  // a stretched one.
  cairo_restore(cr);
}

// Tips and notches alternate at steps of pi / points, starting straight up: 5 points give 10
// vertices 36 degrees apart, the even ones on the outer radius.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double roundness) {
  std::vector<Point> pts;
  for (int i = 0; i < points * 2; ++i) {
    double r = (i % 2 == 0) ? outer : inner;
    double a = -kPi / 2 + i * kPi / points;
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  if (roundness <= 0) {
    polygonPath(cr, pts);
    return;
  }
  // Round each corner by cutting it with a quadratic-like curve through its neighbours.
  const size_t n = pts.size();
  auto lerp = [](Point a, Point b, double t) {
    return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  };
  cairo_new_sub_path(cr);
  for (size_t i = 0; i < n; ++i) {
    Point prev = pts[(i + n - 1) % n], cur = pts[i], next = pts[(i + 1) % n];
    // The cuts reach at most half an edge at roundness 1, where neighbouring cuts meet in the
    // middle. A larger value would make them overlap.
    Point a = lerp(cur, prev, roundness * 0.5), b = lerp(cur, next, roundness * 0.5);
    if (i == 0) {
      cairo_move_to(cr, a.x, a.y);
    } else {
      cairo_line_to(cr, a.x, a.y);
    }
    // With both control points on the corner, the curve stays close to it: its middle is (a +
    // 6·cur + b) / 8.
    cairo_curve_to(cr, cur.x, cur.y, cur.x, cur.y, b.x, b.y);
  }
  cairo_close_path(cr);
}

void polygonPath(cairo_t* cr, const std::vector<Point>& points) {
  if (points.empty()) return;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
  cairo_close_path(cr);
}

namespace {

// Draws the piece from p1 to p2, and relies on the current point already being p1. The neighbours
// p0 and p3 only set the directions at the ends. The factor t / 2 equals tension / 3, so tension
// 0.5 gives the usual Catmull-Rom 1/6, and 0 gives straight lines.
void catmullSegment(cairo_t* cr, Point p0, Point p1, Point p2, Point p3, double tension) {
  double t = tension / 3.0 * 2.0;
  Point c1{p1.x + (p2.x - p0.x) * t / 2, p1.y + (p2.y - p0.y) * t / 2};
  Point c2{p2.x - (p3.x - p1.x) * t / 2, p2.y - (p3.y - p1.y) * t / 2};
  cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p2.x, p2.y);
}

}  // namespace

void smoothClosedPath(cairo_t* cr, const std::vector<Point>& pts, double tension) {
  const size_t n = pts.size();
  if (n < 3) return;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, pts[0].x, pts[0].y);
  for (size_t i = 0; i < n; ++i) {
    // Indices wrap around, so the last piece runs from the last point back to the first and the
    // join is as smooth as the others.
    catmullSegment(cr, pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n], pts[(i + 2) % n], tension);
  }
  cairo_close_path(cr);
}

void smoothOpenPath(cairo_t* cr, const std::vector<Point>& pts, double tension) {
  const size_t n = pts.size();
  if (n < 2) return;
  cairo_move_to(cr, pts[0].x, pts[0].y);
  for (size_t i = 0; i + 1 < n; ++i) {
    // The end points stand in for their missing neighbours. With just two points the result is a
    // straight line.
    Point p0 = pts[i == 0 ? 0 : i - 1];
    Point p3 = pts[std::min(n - 1, i + 2)];
    catmullSegment(cr, p0, pts[i], pts[i + 1], p3, tension);
  }
}

void cloudPath(cairo_t* cr, double x, double y, double w, double h) {
  // Five puffs, the middle ones tallest, sitting on a flat rounded base.
  const double puffs[5][3] = {{0.16, 0.45, 0.16},
                              {0.34, 0.75, 0.22},
                              {0.56, 0.95, 0.25},
                              {0.76, 0.65, 0.2},
                              {0.88, 0.4, 0.13}};
  for (const auto& p : puffs) {
    // Each puff's top sits at its share of the height, so the cloud stays inside its w × h box
    // (wide boxes would otherwise grow round puffs taller than the box and get cut off).
    // In wide boxes the puffs flatten into ellipses, keeping their bumps.
    double rx = p[2] * w;
    // Capping ry at half the puff's height keeps its bottom at or above the base line y. For w =
    // 200, h = 100 the third puff has rx = 50 and ry = 47.5, spanning y - 95 to y.
    double ry = std::min(rx, p[1] * h * 0.5);
    double cx = x + p[0] * w;
    double cy = y - p[1] * h + ry;
    ellipsePath(cr, cx, cy, rx, ry);
  }
  // The base runs in the same direction as the puffs, so cairo's default winding rule fills the
  // overlaps as one shape. A stroke would also show the outlines inside the cloud.
  roundedRectPath(cr, x + w * 0.04, y - h * 0.42, w * 0.92, h * 0.42, h * 0.21);
}

void heartPath(cairo_t* cr, double cx, double cy, double size) {
  double s = size / 2;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, cy + s * 0.9);
  cairo_curve_to(cr, cx - s * 1.3, cy + s * 0.1, cx - s * 0.9, cy - s * 1.1, cx, cy - s * 0.45);
  cairo_curve_to(cr, cx + s * 0.9, cy - s * 1.1, cx + s * 1.3, cy + s * 0.1, cx, cy + s * 0.9);
  cairo_close_path(cr);
}

void setColor(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void fill(cairo_t* cr, const Rgba& c) {
  setColor(cr, c);
  cairo_fill(cr);
}

void fillPreserve(cairo_t* cr, const Rgba& c) {
  setColor(cr, c);
  cairo_fill_preserve(cr);
}

// The line is centred on the path, so half the width falls outside the shape. Width, join and cap
// stay set on the context afterwards.
void stroke(cairo_t* cr, const Rgba& c, double width) {
  setColor(cr, c);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void strokePreserve(cairo_t* cr, const Rgba& c, double width) {
  setColor(cr, c);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke_preserve(cr);
}

// Offsets run from 0 at the first point to 1 at the second. Past either end cairo's default for
// gradients continues the end colour.
Pattern linearGradient(double x0, double y0, double x1, double y1, ColorStops stops) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  for (const auto& [offset, c] : stops) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
  }
  return Pattern(p);
}

Pattern radialGradient(double cx, double cy, double r0, double r1, ColorStops stops) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
  for (const auto& [offset, c] : stops) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
  }
  return Pattern(p);
}

void fillPattern(cairo_t* cr, const Pattern& pattern) {
  // The context takes its own reference, so a temporary Pattern, as in fillVertical, may be
  // destroyed while still set as the source.
  cairo_set_source(cr, pattern.get());
  cairo_fill(cr);
}

void fillPatternPreserve(cairo_t* cr, const Pattern& pattern) {
  cairo_set_source(cr, pattern.get());
  cairo_fill_preserve(cr);
}

void fillVertical(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom) {
  fillPattern(cr, linearGradient(0, y0, 0, y1, {{0, top}, {1, bottom}}));
}

namespace {

// One horizontal and one vertical box pass over premultiplied ARGB32 data.
void boxPass(std::vector<uint32_t>& px, int w, int h, int r) {
  if (r <= 0) return;
  std::vector<uint32_t> tmp(px.size());
  const int div = 2 * r + 1;
  // Slides a window of div pixels along one line, keeping a running sum per channel, so the cost
  // per pixel does not grow with r. A step of 1 walks a row and a step of w walks a column.
  auto run = [&](const uint32_t* in, uint32_t* out, int n, int step) {
    int sum[4] = {0, 0, 0, 0};
    auto add = [&](uint32_t v, int sign) {
      for (int c = 0; c < 4; ++c) sum[c] += sign * int((v >> (8 * c)) & 0xff);
    };
    // Positions outside the line repeat its edge pixel: for r = 1 the first window reads pixels 0,
    // 0 and 1.
    for (int i = -r; i <= r; ++i) add(in[std::clamp(i, 0, n - 1) * step], 1);
    for (int i = 0; i < n; ++i) {
      uint32_t v = 0;
      // Adding div / 2 rounds to nearest: a sum of 5 over 3 pixels gives 2. All channels round
      // alike, so no colour exceeds its alpha, as premultiplied data requires.
      for (int c = 0; c < 4; ++c) v |= uint32_t((sum[c] + div / 2) / div) << (8 * c);
      out[i * step] = v;
      add(in[std::clamp(i - r, 0, n - 1) * step], -1);
      add(in[std::clamp(i + r + 1, 0, n - 1) * step], 1);
    }
  };
  // Rows go into tmp and columns come back into px. A line cannot be averaged in place, since the
  // window still subtracts original pixels it has already passed.
  for (int y = 0; y < h; ++y) run(px.data() + size_t(y) * w, tmp.data() + size_t(y) * w, w, 1);
  for (int x = 0; x < w; ++x) run(tmp.data() + x, px.data() + x, h, w);
}

}  // namespace

void blur(Canvas& canvas, double radius) {
  if (radius <= 0.5) return;
  cairo_surface_t* s = canvas.surface();
  // Pending cairo drawing must reach memory before the pixels are read directly; the matching
  // mark_dirty tells cairo they have changed.
  cairo_surface_flush(s);
  const int w = canvas.pixelWidth(), h = canvas.pixelHeight();
  const int stride = cairo_image_surface_get_stride(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  std::vector<uint32_t> px(size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    // Rows are copied one by one because the surface's stride may be longer than w pixels.
    std::copy_n(reinterpret_cast<uint32_t*>(data + size_t(y) * stride), w,
                px.data() + size_t(y) * w);
  }
  // The radius is in the canvas's units: a denser canvas blurs over as many more pixels.
  const int r = std::max(1, int(std::lround(radius * canvas.scale() / 2)));
  // Radius 10 at scale 2 gives r = 10, a 21-pixel window. Three passes spread a pixel by up to 3r,
  // here 30 pixels.
  for (int pass = 0; pass < 3; ++pass) boxPass(px, w, h, r);
  for (int y = 0; y < h; ++y) {
    std::copy_n(px.data() + size_t(y) * w, w,
                reinterpret_cast<uint32_t*>(data + size_t(y) * stride));
  }
  cairo_surface_mark_dirty(s);
}

// `path` is called with the layer's context, so it must draw on its argument and not on the
// canvas's own context. The offset follows the canvas's current transform, but the blur radius
// does not.
void dropShadow(Canvas& canvas, const PathFn& path, double dx, double dy, double blurRadius,
                const Rgba& color) {
  Canvas layer(canvas.width(), canvas.height(), canvas.scale());
  cairo_t* lc = layer.cr();
  cairo_matrix_t m;
  cairo_get_matrix(canvas.cr(), &m);
  cairo_set_matrix(lc, &m);
  cairo_translate(lc, dx, dy);
  path(lc);
  fill(lc, color);
  blur(layer, blurRadius);
  cairo_save(canvas.cr());
  // The transform is already baked into the layer, so painting it under the same matrix would
  // apply it twice.
  cairo_identity_matrix(canvas.cr());
  cairo_set_source_surface(canvas.cr(), layer.surface(), 0, 0);
  cairo_paint(canvas.cr());
  cairo_restore(canvas.cr());
}

void glow(Canvas& canvas, const PathFn& path, double radius, const Rgba& color) {
  Canvas layer(canvas.width(), canvas.height(), canvas.scale());
  cairo_t* lc = layer.cr();
  cairo_matrix_t m;
  cairo_get_matrix(canvas.cr(), &m);
  cairo_set_matrix(lc, &m);
  path(lc);
  setColor(lc, color);
  cairo_fill_preserve(lc);
  // The stroke widens the solid area by radius / 2 on each side of the edge, so the blurred colour
  // still shows once the shape is drawn over it.
  cairo_set_line_width(lc, radius);
  cairo_stroke(lc);
  blur(layer, radius);
  cairo_save(canvas.cr());
  cairo_identity_matrix(canvas.cr());
  cairo_set_source_surface(canvas.cr(), layer.surface(), 0, 0);
  cairo_paint(canvas.cr());
  cairo_restore(canvas.cr());
}

// Start with an empty current path, since anything left in it would join the clip. The path is not
// restored on return.
void gloss(cairo_t* cr, const PathFn& path, double y0, double y1, double strength) {
  cairo_save(cr);
  path(cr);
  cairo_clip(cr);
  cairo_new_path(cr);
  // Only needs to be wider than any shape drawn; the clip gives the real outline.
  cairo_rectangle(cr, -1e5, y0, 2e5, y1 - y0);
  fillPattern(cr,
              linearGradient(0, y0, 0, y1, {{0, Rgba{1, 1, 1, strength}}, {1, Rgba{1, 1, 1, 0}}}));
  cairo_restore(cr);
}

void drawPanel(Canvas& canvas, double x, double y, double w, double h, const PanelStyle& s) {
  cairo_t* cr = canvas.cr();
  if (s.shadow > 0) {
    dropShadow(
        canvas, [&](cairo_t* c) { roundedRectPath(c, x, y, w, h, s.radius); }, 0, s.shadow * 0.5,
        s.shadow, Rgba{0.16, 0.11, 0.22, 0.35});
  }
  if (s.outline.a > 0 && s.outlineWidth > 0) {
    double o = s.outlineWidth;
    // The outline is a larger shape behind the rim, its radius grown by the same amount to keep
    // the corners concentric.
    roundedRectPath(cr, x - o, y - o, w + 2 * o, h + 2 * o, s.radius + o);
    fill(cr, s.outline);
  }
  // Rim (also the bevel lip at the bottom).
  roundedRectPath(cr, x, y, w, h, s.radius);
  fill(cr, s.rim);
  // Body, raised above the lip.
  double ix = x + s.rimWidth, iy = y + s.rimWidth;
  // The bevel is taken from the bottom only. With h = 60, rim 6 and bevel 8 the body is 40 high,
  // leaving 6 of rim above and 14 below.
  double iw = w - 2 * s.rimWidth, ih = h - 2 * s.rimWidth - s.bevel;
  double ir = std::max(2.0, s.radius - s.rimWidth);
  // A panel too small for a body keeps its shadow, outline and rim.
  if (iw <= 0 || ih <= 0) return;
  roundedRectPath(cr, ix, iy, iw, ih, ir);
  fillVertical(cr, iy, iy + ih, s.body.lighter(0.18), s.body);
  if (s.sheen > 0) {
    gloss(
        cr,
        [&](cairo_t* c) {
          // The sheen shape ends at 0.51 of the body height, just past the gradient's end at 0.5,
          // so it fades out without a visible lower edge.
          roundedRectPath(c, ix + ir * 0.4, iy + ih * 0.06, iw - ir * 0.8, ih * 0.45, ir * 0.8);
        },
        iy, iy + ih * 0.5, s.sheen);
  }
}

}  // namespace assetgen::draw
