/*
 * Paints seeded backgrounds and sky ornaments onto a cairo context. The sky, water, ground and
 * drift fills lay a gradient, then scatter marks whose number follows the size of the patch. The
 * brick, plank and paper walls step across a fixed grid under a clip instead. The sun, cloud and
 * flock motifs also use the seed's remainder to choose a style. Later marks cover earlier ones, so
 * the order of steps shapes the picture. The unclipped fills can reach past their rectangle, so
 * whatever should cut them off is drawn afterwards.
 */
#include "tools/assetgen/puzzles/scenes/Textures.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/draw/Shapes.h"

namespace assetgen::scenes {

namespace {

constexpr double kPi = 3.14159265358979323846;
using draw::fill;

// Marks per area: one every `every` square pixels, at least one.
int density(double w, double h, double every) { return std::max(1, int(w * h / every)); }

void gradientRect(cairo_t* cr, double x, double y, double w, double h, const Rgba& top,
                  const Rgba& bottom) {
  cairo_rectangle(cr, x, y, w, h);
  draw::fillVertical(cr, y, y + h, top, bottom);
}

// Weighs green most and blue least, as the eye does. A navy of 0.1, 0.15, 0.4 gives about 0.16 and
// is dark; alpha plays no part.
bool isDark(const Rgba& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b < 0.35; }

}  // namespace

void skyVeils(cairo_t* cr, Random& rng, double x, double y, double w, double h, int count,
              const Rgba& c) {
  for (int i = 0; i < count; ++i) {
    const double cx = rng.range(x - 20, x + w + 20), cy = rng.range(y, y + h);
    const double len = rng.range(40, 130), thick = rng.range(2.5, 7);
    const double tilt = rng.range(-0.08, 0.08);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, tilt);
    // A streak thick in the middle and thin at both ends, as wind draws them.
    cairo_move_to(cr, -len / 2, 0);
    // The two curves share their end points, which makes the pointed tips. With thick at 4 the
    // streak rises 3 above its centre line and sinks 1.5 below.
    cairo_curve_to(cr, -len / 4, -thick, len / 4, -thick, len / 2, 0);
    cairo_curve_to(cr, len / 4, thick * 0.5, -len / 4, thick * 0.5, -len / 2, 0);
    cairo_close_path(cr);
    fill(cr, c.withAlpha(rng.range(0.18, 0.4)));
    cairo_restore(cr);
  }
}

void texturedSky(cairo_t* cr, uint64_t seed, double w, double h, const Rgba& c) {
  // One random stream feeds the veils and then the haze, so changing the number of veils also
  // moves the haze. A 480 by 600 sky gets 192 veils and 57 dots.
  Random rng(seed * 31 + 7);
  const bool dark = isDark(c);
  gradientRect(cr, 0, 0, w, h, c.darker(dark ? 0.3 : 0.2), c.lighter(dark ? 0.12 : 0.28));
  // Veils lighter than the sky by day, a faint blue-grey by night.
  skyVeils(cr, rng, 0, 0, w, h * 0.95, density(w, h, 1500),
           dark ? c.lighter(0.25) : c.lighter(0.7));
  // A few dots of haze break up what the veils missed.
  for (int i = 0, n = density(w, h, 5000); i < n; ++i) {
    draw::ellipsePath(cr, rng.range(0, w), rng.range(0, h), rng.range(10, 26), rng.range(4, 9));
    fill(cr, c.lighter(dark ? 0.2 : 0.5).withAlpha(rng.range(0.1, 0.22)));
  }
}

void texturedWater(cairo_t* cr, uint64_t seed, double x, double y, double w, double h,
                   const Rgba& c, bool night) {
  Random rng(seed * 37 + 11);
  gradientRect(cr, x, y, w, h, c.lighter(night ? 0.1 : 0.22), c.darker(0.22));
  // Bands of slightly different water, like wind on the surface.
  for (int i = 0, n = std::max(2, int(h / 40)); i < n; ++i) {
    double by = y + rng.range(0, h), bh = rng.range(6, 16);
    cairo_rectangle(cr, x, by, w, bh);
    fill(cr, (rng.chance(0.5) ? c.lighter(0.2) : c.darker(0.15)).withAlpha(0.35));
  }
  for (int i = 0, n = density(w, h, 260); i < n; ++i) {
    const double ry = rng.range(y + 2, y + h);
    const double near = (ry - y) / std::max(1.0, h);  // 0 at the far edge, 1 at the near one
    const double len = 5 + near * rng.range(8, 22);
    const double rx = rng.range(x - 10, x + w);
    cairo_move_to(cr, rx, ry);
    cairo_curve_to(cr, rx + len * 0.3, ry - 2 - near * 2, rx + len * 0.7, ry - 2 - near * 2,
                   rx + len, ry);
    const bool light = rng.chance(0.6);
    draw::stroke(cr, (light ? c.lighter(0.45) : c.darker(0.25)).withAlpha(rng.range(0.45, 0.8)),
                 1.2 + near * 1.4);
  }
  // Glints where light catches the crests.
  const Rgba glint = night ? Rgba{1, 0.95, 0.7, 1} : Rgba{1, 1, 1, 1};
  for (int i = 0, n = density(w, h, 2400); i < n; ++i) {
    draw::starPath(cr, rng.range(x, x + w), rng.range(y, y + h), rng.range(2, 4.5), 0.8, 4);
    fill(cr, glint.withAlpha(rng.range(0.5, 0.9)));
  }
}

void texturedGround(cairo_t* cr, uint64_t seed, double x, double y, double w, double h,
                    const Rgba& c) {
  Random rng(seed * 41 + 13);
  gradientRect(cr, x, y, w, h, c.lighter(0.12), c.darker(0.14));
  // Mown stripes or soft patches of lighter and darker ground.
  for (int i = 0, n = density(w, h, 6000); i < n; ++i) {
    draw::ellipsePath(cr, rng.range(x, x + w), rng.range(y, y + h), rng.range(20, 60),
                      rng.range(6, 16));
    fill(cr, (rng.chance(0.5) ? c.lighter(0.18) : c.darker(0.12)).withAlpha(0.5));
  }
  for (int i = 0, n = density(w, h, 320); i < n; ++i) {
    const double gx = rng.range(x, x + w), gy = rng.range(y + 4, y + h);
    const double s = rng.range(3, 7) * (0.6 + 0.8 * (gy - y) / std::max(1.0, h));
    const Rgba blade = rng.chance(0.6) ? c.darker(0.28) : c.lighter(0.3);
    // Three blades fan out from close feet and are stroked as one path. With s at 5 the feet stand
    // at -1.5, 0 and 1.5, the tips at -3.5, 0 and 3.5, and the middle blade is 6.5 tall against 5.
    for (int b = -1; b <= 1; ++b) {
      cairo_move_to(cr, gx + b * s * 0.3, gy);
      cairo_line_to(cr, gx + b * s * 0.7, gy - s * (b == 0 ? 1.3 : 1.0));
    }
    draw::stroke(cr, blade, 1.3);
  }
  for (int i = 0, n = density(w, h, 900); i < n; ++i) {
    draw::circlePath(cr, rng.range(x, x + w), rng.range(y, y + h), rng.range(1, 2.4));
    fill(cr, (rng.chance(0.5) ? c.lighter(0.4) : c.darker(0.3)).withAlpha(0.8));
  }
}

void texturedDrift(cairo_t* cr, uint64_t seed, double x, double y, double w, double h,
                   const Rgba& c) {
  Random rng(seed * 43 + 17);
  gradientRect(cr, x, y, w, h, c.lighter(0.1), c.darker(0.12));
  // Drifts: long low mounds with a shaded underside.
  for (int i = 0, n = density(w, h, 5000); i < n; ++i) {
    const double dx = rng.range(x - 30, x + w), dy = rng.range(y + 6, y + h);
    const double len = rng.range(50, 140), tall = rng.range(5, 12);
    cairo_move_to(cr, dx, dy);
    // Both halves of a mound join the same two points and close along a straight base. With tall
    // at 10 the lit half rises 7.5 and the shaded half sinks 3.
    cairo_curve_to(cr, dx + len * 0.3, dy - tall, dx + len * 0.7, dy - tall, dx + len, dy);
    cairo_close_path(cr);
    fill(cr, c.lighter(0.25).withAlpha(0.6));
    cairo_move_to(cr, dx, dy);
    cairo_curve_to(cr, dx + len * 0.3, dy + tall * 0.4, dx + len * 0.7, dy + tall * 0.4, dx + len,
                   dy);
    cairo_close_path(cr);
    fill(cr, c.darker(0.18).withAlpha(0.55));
  }
  for (int i = 0, n = density(w, h, 150); i < n; ++i) {
    draw::circlePath(cr, rng.range(x, x + w), rng.range(y, y + h), rng.range(0.7, 1.8));
    fill(cr, (rng.chance(0.5) ? c.darker(0.3) : c.lighter(0.5)).withAlpha(0.7));
  }
}

void brickWall(cairo_t* cr, uint64_t seed, double x, double y, double w, double h, const Rgba& c) {
  Random rng(seed * 47 + 19);
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  // Shifted rows start left of the wall, and bricks can overrun the right and bottom edges; the
  // clip trims them until the restore at the end.
  cairo_clip(cr);
  gradientRect(cr, x, y, w, h, c.darker(0.25), c.darker(0.35));  // the mortar
  const double bh = 14, bw = 30;
  int row = 0;
  for (double by = y; by < y + h; by += bh, ++row) {
    // Odd rows start half a brick, 15 units, further left, so upright joints don't line up between
    // neighbouring rows.
    for (double bx = x - (row % 2) * bw / 2; bx < x + w; bx += bw) {
      const double shade = rng.range(-0.12, 0.12);
      draw::roundedRectPath(cr, bx + 1, by + 1, bw - 2, bh - 2, 2);
      fill(cr, shade < 0 ? c.darker(-shade) : c.lighter(shade));
    }
  }
  cairo_restore(cr);
}

void plankWall(cairo_t* cr, uint64_t seed, double x, double y, double w, double h, const Rgba& c,
               bool vertical) {
  Random rng(seed * 53 + 23);
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  const double along = vertical ? h : w, across = vertical ? w : h;
  const double pw = 22;
  // The clip cuts the last board when across is no multiple of 22. At 100 across, the board
  // starting at 88 shows only 12 units and loses its seam.
  for (double p = 0; p < across; p += pw) {
    const double shade = rng.range(-0.1, 0.1);
    const Rgba board = shade < 0 ? c.darker(-shade) : c.lighter(shade);
    if (vertical) {
      cairo_rectangle(cr, x + p, y, pw, along);
    } else {
      cairo_rectangle(cr, x, y + p, along, pw);
    }
    fill(cr, board);
    // Grain lines and a knot or two.
    for (int g = 0; g < 3; ++g) {
      const double off = rng.range(4, pw - 4);
      if (vertical) {
        cairo_move_to(cr, x + p + off, y);
        cairo_curve_to(cr, x + p + off + 2, y + along * 0.3, x + p + off - 2, y + along * 0.7,
                       x + p + off, y + along);
      } else {
        cairo_move_to(cr, x, y + p + off);
        cairo_curve_to(cr, x + along * 0.3, y + p + off + 2, x + along * 0.7, y + p + off - 2,
                       x + along, y + p + off);
      }
      draw::stroke(cr, board.darker(0.18).withAlpha(0.7), 1);
    }
    // A board 200 long gets 2 + 1 = 3 knots. Their offset of 6 to 16 across leaves room for a
    // radius of up to 4 before the seam at 20.5.
    for (int k = 0, n = int(along / 90) + 1; k < n; ++k) {
      const double t = rng.range(0, along), o = rng.range(6, pw - 6);
      draw::ellipsePath(cr, vertical ? x + p + o : x + t, vertical ? y + t : y + p + o, 2.5, 4);
      fill(cr, board.darker(0.3));
    }
    // The seam takes the last 1.5 units of this board's own width, so the next board doesn't paint
    // over it.
    if (vertical) {
      cairo_rectangle(cr, x + p + pw - 1.5, y, 1.5, along);
    } else {
      cairo_rectangle(cr, x, y + p + pw - 1.5, along, 1.5);
    }
    fill(cr, c.darker(0.4));
  }
  cairo_restore(cr);
}

void wallpaper(cairo_t* cr, uint64_t seed, double x, double y, double w, double h, const Rgba& c) {
  Random rng(seed * 59 + 29);
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  gradientRect(cr, x, y, w, h, c.lighter(0.12), c.darker(0.12));
  const int kind = int(seed % 3);
  const double step = 26;
  int row = 0;
  for (double py = y + step / 2; py < y + h + step; py += step, ++row) {
    for (double px = x + (row % 2) * step / 2; px < x + w + step; px += step) {
      // One column in three is dark, and adding the row makes the dark motifs run diagonally. With
      // x at 0, row 0 is dark at px 0 and 78, row 1 at 65. The column comes from px itself, so
      // moving the wall can change the colours.
      const Rgba ink = (row + int(px / step)) % 3 == 0 ? c.darker(0.22) : c.lighter(0.3);
      if (kind == 0) {
        draw::circlePath(cr, px, py, 3.2);
      } else if (kind == 1) {
        draw::polygonPath(cr, {{px, py - 5}, {px + 4, py}, {px, py + 5}, {px - 4, py}});
      } else {
        for (int k = 0; k < 4; ++k) {
          double a = k * kPi / 2;
          draw::circlePath(cr, px + std::cos(a) * 3, py + std::sin(a) * 3, 2.2);
        }
      }
      fill(cr, ink.withAlpha(0.8));
    }
  }
  // Vertical stripes faintly between the motifs.
  for (double sx = x + step / 4; sx < x + w; sx += step * 2) {
    cairo_rectangle(cr, sx, y, 3, h);
    fill(cr, c.darker(0.1).withAlpha(0.35));
  }
  cairo_restore(cr);
}

void sunMotif(cairo_t* cr, uint64_t seed, double cx, double cy, double r, const Rgba& c) {
  Random rng(seed * 61 + 31);
  // Seed 6 leaves 2 and gives the glow with a cloud band. Only the rayed style draws random
  // numbers; in the others, seeds with the same remainder give the same sun.
  switch (int(seed % 4)) {
    case 0: {  // rays around a plain disc
      const int rays = rng.between(10, 14);
      const double turn = rng.range(0, kPi);
      for (int i = 0; i < rays; ++i) {
        // A ray fills 45 percent of its slot: with 12 rays, 13.5 of 30 degrees. Its foot starts at
        // 1.12 r, leaving a thin ring of sky around the disc. With an odd count, the first and
        // last rays are both long and stand side by side.
        const double a = turn + 2 * kPi * i / rays, spread = kPi / rays * 0.45;
        const double r1 = r * (i % 2 ? 1.45 : 1.7);
        draw::polygonPath(
            cr, {{cx + std::cos(a - spread) * r * 1.12, cy + std::sin(a - spread) * r * 1.12},
                 {cx + std::cos(a) * r1, cy + std::sin(a) * r1},
                 {cx + std::cos(a + spread) * r * 1.12, cy + std::sin(a + spread) * r * 1.12}});
        fill(cr, c.withAlpha(0.85));
      }
      draw::circlePath(cr, cx, cy, r);
      fill(cr, c);
      break;
    }
    case 1: {  // rings of haze
      // The largest ring goes first so the smaller ones stack on it. Radii of 1.96, 1.64 and 1.32
      // r with alphas 0.12, 0.17 and 0.22 thicken the haze towards the disc.
      for (int i = 3; i >= 1; --i) {
        draw::circlePath(cr, cx, cy, r * (1 + 0.32 * i));
        fill(cr, c.withAlpha(0.12 + 0.05 * (3 - i)));
      }
      draw::circlePath(cr, cx, cy, r);
      fill(cr, c);
      draw::circlePath(cr, cx, cy, r * 0.72);
      fill(cr, c.lighter(0.3));
      break;
    }
    case 2: {  // a soft glow with a band of cloud across it
      // The gradient starts at 0.9 r, under the disc's edge, so no gap shows, and fades out
      // exactly at the rim of this circle.
      draw::circlePath(cr, cx, cy, r * 2.1);
      draw::fillPattern(cr, draw::radialGradient(cx, cy, r * 0.9, r * 2.1,
                                                 {{0, c.withAlpha(0.5)}, {1, c.withAlpha(0)}}));
      draw::circlePath(cr, cx, cy, r);
      draw::fillPattern(cr, draw::radialGradient(cx - r * 0.3, cy - r * 0.3, 0, r * 1.2,
                                                 {{0, c.lighter(0.5)}, {1, c.darker(0.05)}}));
      // With r at 50 the band runs from 80 left of the centre to 30 right of it, so it juts out on
      // one side and ends over the disc on the other.
      draw::roundedRectPath(cr, cx - r * 1.6, cy + r * 0.25, r * 2.2, r * 0.34, r * 0.17);
      fill(cr, Rgba{1, 1, 1, 0.75});
      break;
    }
    default: {  // wavy-edged sun with a highlight
      std::vector<draw::Point> edge;
      const int bumps = 16;
      for (int i = 0; i < bumps * 2; ++i) {
        const double a = kPi * i / bumps, rr = r * (i % 2 ? 1.0 : 1.18);
        edge.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
      }
      draw::smoothClosedPath(cr, edge);
      fill(cr, c.darker(0.06));
      draw::circlePath(cr, cx, cy, r * 0.9);
      fill(cr, c);
      draw::circlePath(cr, cx - r * 0.3, cy - r * 0.3, r * 0.35);
      fill(cr, c.lighter(0.45).withAlpha(0.7));
      break;
    }
  }
}

void cloudMotif(cairo_t* cr, uint64_t seed, double x, double baseY, double w, const Rgba& c,
                const Rgba& shade) {
  Random rng(seed * 67 + 37);
  const int kind = int(seed % 3);
  const double h = w * (kind == 2 ? 0.22 : rng.range(0.38, 0.55));
  // A cloud of 3 to 7 puffs of varied size along a flattened base.
  const int puffs = kind == 2 ? 6 : rng.between(3, 7);
  std::vector<draw::Point> centres;
  std::vector<double> radii;
  for (int i = 0; i < puffs; ++i) {
    const double t = (i + 0.5) / puffs;
    const double hump = std::sin(t * kPi);
    const double rr = w / puffs * rng.range(0.55, 0.85) * (0.7 + 0.6 * hump);
    // The hump lifts middle puffs highest, while the cap of 0.45 h stops wide puffs from floating
    // off the base. With h at 40, a middle puff with rr at 30 and hump 1 sits 18 + 14 = 32 above
    // baseY.
    centres.push_back({x + t * w, baseY - std::min(rr, h * 0.45) - hump * h * 0.35});
    radii.push_back(rr);
  }
  // Gathers the puffs and the base into one path, so a single fill merges them without seams in a
  // translucent colour. grow scales the radii but not the centres or the base.
  auto shape = [&](double dy, double grow) {
    for (size_t i = 0; i < centres.size(); ++i) {
      const double rr = radii[i] * grow;
      draw::ellipsePath(cr, centres[i].x, centres[i].y + dy, rr, std::min(rr, h * 0.6) * grow);
    }
    draw::roundedRectPath(cr, x, baseY - h * 0.4 + dy, w, h * 0.4, h * 0.2);
  };
  // The full shape in shade goes first; the copy in c, raised by 0.1 h, leaves it showing as an
  // underside, 4 units deep along the base at h 40.
  shape(0, 1.0);
  fill(cr, shade);
  shape(-h * 0.1, 0.93);
  fill(cr, c);
  // A lit rim on the biggest puff.
  size_t top = size_t(std::max_element(radii.begin(), radii.end()) - radii.begin());
  draw::ellipsePath(cr, centres[top].x - radii[top] * 0.25, centres[top].y - radii[top] * 0.3,
                    radii[top] * 0.4, radii[top] * 0.22);
  fill(cr, c.lighter(0.5).withAlpha(0.6));
}

void flockMotif(cairo_t* cr, uint64_t seed, double x, double y, double size, const Rgba& c) {
  Random rng(seed * 71 + 41);
  const int count = rng.between(2, 5);
  const bool vee = seed % 2 == 0;
  for (int i = 0; i < count; ++i) {
    const double s = size * rng.range(0.6, 1.1);
    double bx, by;
    if (vee) {
      // Bird 0 has rank 0 and leads; the rest alternate right and left, one rank further back per
      // pair. At size 10, birds 1, 2 and 3 sit at (22, 13), (-22, 13) and (44, 26) from the lead.
      const int side = i % 2 ? 1 : -1, rank = (i + 1) / 2;
      bx = x + side * rank * size * 2.2;
      by = y + rank * size * 1.3;
    } else {
      bx = x + rng.range(-size * 4, size * 4);
      by = y + rng.range(-size * 2, size * 2);
    }
    const double beat = rng.range(0.2, 0.75);  // how high the wings are raised
    // One stroke runs from tip to body to tip, mirrored around bx. y grows downwards, so with s at
    // 10 and beat at 0.5 the tips sit 5 units above the body.
    cairo_move_to(cr, bx - s, by - s * beat);
    cairo_curve_to(cr, bx - s * 0.6, by - s * (beat + 0.3), bx - s * 0.2, by - s * 0.35, bx, by);
    cairo_curve_to(cr, bx + s * 0.2, by - s * 0.35, bx + s * 0.6, by - s * (beat + 0.3), bx + s,
                   by - s * beat);
    // The floor of 1.4 keeps small birds visible; the line thickens only once s passes 7.
    draw::stroke(cr, c, std::max(1.4, s * 0.2));
  }
}

}  // namespace assetgen::scenes
