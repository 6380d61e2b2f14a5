// The brand logo of the splash screen: the emblem spins in and lands with a ring, the letters
// of VEXTREL drop in one after another, the tagline slides up and the emblem's spark twinkles.
// It sits on the splash's white layer with its origin at the window centre.
#include <cmath>
#include <set>

#include "tools/assetgen/draw/Palette.h"
#include "tools/assetgen/skeletons/SkeletonBuilder.h"
#include "tools/assetgen/skeletons/SkeletonSet.h"

namespace assetgen::skel {

namespace pal = assetgen::palette;

namespace {

constexpr const char* kWord = "VEXTREL";
constexpr const char* kTagline = "GAMES";
constexpr double kEmblemY = 80;    // emblem centre above the origin
constexpr double kLettersY = -78;  // letter row centre
constexpr double kTaglineY = -156;
constexpr double kDuration = 3.0;

ui::CandyWord letterStyle(const ui::UiFonts& fonts, char c) {
  ui::CandyWord style;
  style.font = fonts.sabo;
  style.size = 112;
  // The X carries the emblem's orange; the rest is the brand purple.
  style.colors = {c == 'X' ? pal::kOrange : pal::kPurple};
  style.outline = 7;
  style.shadow = 0;
  return style;
}

draw::Canvas letterImage(const ui::UiFonts& fonts, char c, double& inkWidth) {
  ui::CandyWord style = letterStyle(fonts, c);
  std::string s(1, c);
  inkWidth = ui::candyWordWidth(style, s);
  draw::Canvas canvas(int(std::ceil(inkWidth)) + 8, 112);
  ui::candyWord(canvas, style, s, canvas.width() / 2.0, canvas.height() / 2.0);
  return canvas;
}

draw::Canvas emblemImage() {
  draw::Canvas canvas(236, 236);
  // Without its still spark: the "sparkle" slot flashes in at that very spot.
  ui::brandEmblem(canvas, 118, 114, 212, false);
  return canvas;
}

// A soft ring that flashes out when the emblem lands.
draw::Canvas ringImage() {
  draw::Canvas canvas(280, 280);
  cairo_t* cr = canvas.cr();
  draw::circlePath(cr, 140, 140, 124);
  draw::stroke(cr, pal::kPurple.withAlpha(0.55), 12);
  draw::circlePath(cr, 140, 140, 108);
  draw::stroke(cr, pal::kOrange.withAlpha(0.45), 5);
  return canvas;
}

draw::Canvas sparkleImage() {
  draw::Canvas canvas(64, 64);
  cairo_t* cr = canvas.cr();
  draw::starPath(cr, 32, 32, 29, 7, 4, 0.2);
  draw::fillPreserve(cr, pal::kYellow);
  draw::stroke(cr, pal::kOrange, 2);
  draw::circlePath(cr, 32, 32, 5);
  draw::fill(cr, pal::kWhite);
  return canvas;
}

draw::Canvas taglineImage(const ui::UiFonts& fonts) {
  draw::Canvas canvas(340, 56);
  cairo_t* cr = canvas.cr();
  ui::Caption c;
  c.font = fonts.sabo;
  c.size = 34;
  c.fill = pal::kInkSoft;
  c.letterSpacing = 16;
  double width = ui::caption(cr, c, kTagline, 170, 28, 240);
  // Thin rules either side of the word.
  for (double side : {-1.0, 1.0}) {
    double inner = 170 + side * (width / 2 + 14);
    cairo_rectangle(cr, side < 0 ? inner - 40 : inner, 26, 40, 4);
    draw::fill(cr, pal::kOrange);
  }
  return canvas;
}

Rgba8 alpha(int a) { return Rgba8{255, 255, 255, a}; }

}  // namespace

SkeletonFiles buildLogoSkeleton(const ui::UiFonts& fonts) {
  std::vector<PackItem> items;
  items.push_back({"emblem", emblemImage()});
  items.push_back({"ring", ringImage()});
  items.push_back({"sparkle", sparkleImage()});
  items.push_back({"tagline", taglineImage(fonts)});
  // One region per distinct letter; the two Es share theirs.
  const std::string word = kWord;
  std::vector<double> widths(word.size());
  std::set<char> drawn;
  for (size_t i = 0; i < word.size(); ++i) {
    draw::Canvas img = letterImage(fonts, word[i], widths[i]);
    if (drawn.insert(word[i]).second) {
      items.push_back({std::string("letter_") + word[i], std::move(img)});
    }
  }
  std::map<std::string, std::pair<int, int>> sizes;
  for (const auto& it : items) sizes[it.name] = {it.image.width(), it.image.height()};

  SkeletonBuilder sk;
  sk.bone("root");
  sk.bone("emblem", "root", 0, kEmblemY);
  sk.bone("ring", "root", 0, kEmblemY);
  sk.bone("sparkle", "emblem", 56, 66);
  sk.bone("tagline", "root", 0, kTaglineY);
  const double gap = 5;
  double total = gap * double(word.size() - 1);
  for (double w : widths) total += w;
  double x = -total / 2;
  for (size_t i = 0; i < word.size(); ++i) {
    sk.bone("letter" + std::to_string(i), "root", x + widths[i] / 2, kLettersY);
    x += widths[i] + gap;
  }

  auto add = [&](const std::string& slot, const std::string& region, Rgba8 color = alpha(0)) {
    sk.slot(slot, slot, region, color);
    sk.region(slot, region, region, sizes[region].first, sizes[region].second);
  };
  add("ring", "ring");
  add("emblem", "emblem");
  add("sparkle", "sparkle");
  add("tagline", "tagline");
  for (size_t i = 0; i < word.size(); ++i) {
    const std::string slot = "letter" + std::to_string(i);
    const std::string region = std::string("letter_") + word[i];
    sk.slot(slot, slot, region, alpha(0));
    sk.region(slot, region, region, sizes[region].first, sizes[region].second);
  }

  AnimationBuilder& run = sk.animation("run");
  run.duration(kDuration);
  // Emblem: spins in from nothing, overshoots, settles; breathes once near the end.
  run.color("emblem", 0, alpha(0)).color("emblem", 0.18, alpha(255));
  run.scale("emblem", 0, 0, 0, Curve::backOut())
      .scale("emblem", 0.5, 1, 1)
      .scale("emblem", 2.3, 1, 1, Curve::easeInOut())
      .scale("emblem", 2.55, 1.06, 1.06, Curve::easeInOut())
      .scale("emblem", 2.8, 1, 1);
  run.rotate("emblem", 0, 200, Curve::easeOut()).rotate("emblem", 0.5, 0);
  // Ring: flashes out as the emblem lands.
  run.color("ring", 0, alpha(0), Curve::stepped())
      .color("ring", 0.38, alpha(230))
      .color("ring", 0.95, alpha(0));
  run.scale("ring", 0, 0.55, 0.55).scale("ring", 0.38, 0.6, 0.6, Curve::easeOut());
  run.scale("ring", 0.95, 1.5, 1.5);
  // Letters: drop in one after another and bounce into place.
  for (size_t i = 0; i < word.size(); ++i) {
    const std::string b = "letter" + std::to_string(i);
    const double t = 0.6 + 0.09 * double(i);
    run.color(b, 0, alpha(0), Curve::stepped())
        .color(b, t, alpha(0))
        .color(b, t + 0.14, alpha(255));
    run.translate(b, 0, 0, 110)
        .translate(b, t, 0, 110, Curve::backOut())
        .translate(b, t + 0.38, 0, 0);
    run.scale(b, 0, 0.6, 0.6).scale(b, t, 0.6, 0.6, Curve::backOut()).scale(b, t + 0.38, 1, 1);
    // A small hop once all have landed, rippling along the word.
    const double hop = 1.75 + 0.05 * double(i);
    run.translate(b, hop, 0, 0, Curve::easeOut())
        .translate(b, hop + 0.12, 0, 10, Curve::easeIn())
        .translate(b, hop + 0.24, 0, 0);
  }
  // Tagline: slides up into place.
  run.color("tagline", 0, alpha(0), Curve::stepped())
      .color("tagline", 1.35, alpha(0))
      .color("tagline", 1.7, alpha(255));
  run.translate("tagline", 0, 0, -24)
      .translate("tagline", 1.35, 0, -24, Curve::easeOut())
      .translate("tagline", 1.7, 0, 0);
  // Spark: pops, spins a quarter turn, then twinkles.
  run.color("sparkle", 0, alpha(0), Curve::stepped())
      .color("sparkle", 1.95, alpha(0))
      .color("sparkle", 2.05, alpha(255));
  run.scale("sparkle", 0, 0, 0)
      .scale("sparkle", 1.95, 0, 0, Curve::backOut())
      .scale("sparkle", 2.25, 1.2, 1.2, Curve::easeInOut())
      .scale("sparkle", 2.55, 0.85, 0.85, Curve::easeInOut())
      .scale("sparkle", 2.85, 1.05, 1.05);
  run.rotate("sparkle", 0, 0)
      .rotate("sparkle", 1.95, 0, Curve::easeOut())
      .rotate("sparkle", 2.4, -90);

  auto packed = packPage("vextrel_logo.png", std::move(items), 1024);
  SkeletonFiles files;
  files.jsonPath = "images/splash/vextrel_logo.json";
  if (!packed) return files;  // left without text: the writer reports it
  files.json = sk.json();
  files.atlas = atlasText({packed->page});
  files.pages.emplace_back(packed->page.file, std::move(packed->image));
  return files;
}

}  // namespace assetgen::skel
