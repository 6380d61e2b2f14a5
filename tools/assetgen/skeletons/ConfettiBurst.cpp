// The confetti of a solved puzzle: pieces shot up and out from the origin (the window centre),
// slowed by the air, fluttering and spinning as they fall, fading before the loop starts over
// with a new burst.
#include <array>
#include <cmath>

#include "tools/assetgen/draw/Palette.h"
#include "tools/assetgen/draw/Random.h"
#include "tools/assetgen/skeletons/SkeletonBuilder.h"
#include "tools/assetgen/skeletons/SkeletonSet.h"

namespace assetgen::skel {

namespace pal = assetgen::palette;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLoop = 2.8;  // one burst per loop
// Enough pieces that the burst reads as a shower across the whole window, not a few flakes.
constexpr int kPieces = 128;
constexpr double kGravity = 820;   // points per second², downwards
constexpr double kDragTime = 0.3;  // velocity falls by e every 0.3 s: floaty paper
constexpr double kStep = 0.1;      // key spacing of the flight path

enum class Shape { Strip, Dot, Star, Curl };
constexpr std::array kShapes = {Shape::Strip, Shape::Dot, Shape::Star, Shape::Curl};
constexpr std::array<const char*, 4> kShapeNames = {"strip", "dot", "star", "curl"};

struct Paint {
  const char* name;
  draw::Rgba color;
};
const std::array<Paint, 6> kPaints = {{{"red", pal::kRed},
                                       {"yellow", pal::kYellow},
                                       {"blue", pal::kBlue},
                                       {"green", pal::kGreen},
                                       {"pink", pal::kPink},
                                       {"purple", pal::kPurple}}};

draw::Canvas pieceImage(Shape shape, const draw::Rgba& c) {
  switch (shape) {
    case Shape::Strip: {
      draw::Canvas img(18, 30);
      draw::roundedRectPath(img.cr(), 2, 2, 14, 26, 3);
      draw::fillVertical(img.cr(), 2, 28, c.lighter(0.25), c.darker(0.1));
      return img;
    }
    case Shape::Dot: {
      draw::Canvas img(24, 24);
      draw::circlePath(img.cr(), 12, 12, 10);
      draw::fillVertical(img.cr(), 2, 22, c.lighter(0.3), c.darker(0.1));
      return img;
    }
    case Shape::Star: {
      draw::Canvas img(34, 34);
      draw::starPath(img.cr(), 17, 18, 15, 7, 5, 0.3);
      draw::fillVertical(img.cr(), 2, 32, c.lighter(0.35), c);
      return img;
    }
    case Shape::Curl: {
      draw::Canvas img(22, 44);
      cairo_t* cr = img.cr();
      cairo_move_to(cr, 11, 4);
      cairo_curve_to(cr, 21, 12, 1, 20, 11, 27);
      cairo_curve_to(cr, 18, 33, 6, 36, 11, 40);
      draw::stroke(cr, c, 6);
      return img;
    }
  }
  return draw::Canvas(1, 1);
}

std::string regionName(Shape shape, const Paint& paint) {
  return std::string(kShapeNames[size_t(shape)]) + "_" + paint.name;
}

}  // namespace

SkeletonFiles buildConfettiSkeleton() {
  std::vector<PackItem> items;
  for (Shape shape : kShapes) {
    for (const Paint& p : kPaints)
      items.push_back({regionName(shape, p), pieceImage(shape, p.color)});
  }
  std::map<std::string, std::pair<int, int>> sizes;
  for (const auto& it : items) sizes[it.name] = {it.image.width(), it.image.height()};

  SkeletonBuilder sk;
  sk.bone("root");
  AnimationBuilder& run = sk.animation("run");
  run.duration(kLoop);
  draw::Random rng(0xC0FFE771);
  for (int i = 0; i < kPieces; ++i) {
    const std::string name = "piece" + std::to_string(i);
    const Shape shape = kShapes[size_t(i) % kShapes.size()];
    const Paint& paint = kPaints[size_t(rng.between(0, int(kPaints.size()) - 1))];
    const std::string region = regionName(shape, paint);
    sk.bone(name, "root");
    sk.slot(name, name, region, Rgba8{255, 255, 255, 0});
    sk.region(name, region, region, sizes[region].first, sizes[region].second);

    // Launch: mostly upwards, fanned out to both sides.
    const double t0 = rng.range(0, 0.3);
    const double angle = (rng.range(18, 162)) * kPi / 180;
    const double speed = rng.range(950, 1750);
    const double vx = speed * std::cos(angle), vy = speed * std::sin(angle);
    const double flutterAmp = rng.range(10, 26), flutterHz = rng.range(0.8, 1.6);
    const double phase = rng.range(0, 2 * kPi);
    const double end = kLoop - 0.04;
    auto position = [&](double t) {
      // Linear drag: v(t) = (v0 + g·τ)·e^(−t/τ) − g·τ, integrated.
      const double decay = kDragTime * (1 - std::exp(-t / kDragTime));
      double x = vx * decay +
                 flutterAmp * std::sin(2 * kPi * flutterHz * t + phase) * std::min(1.0, t / 0.6);
      double y = (vy + kGravity * kDragTime) * decay - kGravity * kDragTime * t;
      return std::pair{x, y};
    };
    run.translate(name, 0, 0, 0, Curve::stepped());
    for (double t = t0; t < end + 1e-9; t += kStep) {
      auto [x, y] = position(t - t0);
      run.translate(name, t, x, y);
    }
    // Spin at a steady rate; strips and curls also flip (scale x through zero and back).
    const double spin = rng.range(220, 720) * (rng.chance(0.5) ? 1 : -1);
    const double start = rng.range(0, 360);
    run.rotate(name, t0, start).rotate(name, end, start + spin * (end - t0));
    if (shape == Shape::Strip || shape == Shape::Curl) {
      const double flipHz = rng.range(1.5, 3.0);
      for (double t = t0; t < end + 1e-9; t += kStep) {
        double sx = 0.25 + 0.75 * std::abs(std::cos(2 * kPi * flipHz * (t - t0) + phase));
        run.scale(name, t, sx, 1);
      }
    } else {
      run.scale(name, t0, 0.5, 0.5, Curve::easeOut()).scale(name, t0 + 0.25, 1, 1);
    }
    // Hidden until launched, fading out over the last half second of the loop.
    const double fade = rng.range(0.35, 0.6);
    run.color(name, 0, Rgba8{255, 255, 255, 0}, Curve::stepped())
        .color(name, t0, Rgba8{255, 255, 255, 255})
        .color(name, end - fade, Rgba8{255, 255, 255, 255})
        .color(name, end, Rgba8{255, 255, 255, 0});
  }

  SkeletonFiles files;
  files.jsonPath = "images/game/get_powder.json";
  auto packed = packPage("get_powder.png", std::move(items), 256);
  if (!packed) return files;
  files.json = sk.json();
  files.atlas = atlasText({packed->page});
  files.pages.emplace_back(packed->page.file, std::move(packed->image));
  return files;
}

}  // namespace assetgen::skel
