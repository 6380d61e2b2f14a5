// The world map's animations: a wave, a drifting cloud in three shapes, and the coming-soon
// marker. Their pictures are the map generator's pages; the regions come from the same table
// the map generator draws them by.
#include <string>

#include "tools/assetgen/skeletons/SkeletonBuilder.h"
#include "tools/assetgen/skeletons/SkeletonSet.h"
#include "tools/assetgen/worldmap/MapSprites.h"

namespace assetgen::skel {

namespace wm = assetgen::worldmap;

namespace {

template <size_t N>
AtlasPage pageOf(const char* file, int width, int height, const wm::SpriteRegion (&regions)[N]) {
  AtlasPage page{file, width, height, {}};
  for (const auto& r : regions) page.regions.push_back({r.name, r.x, r.y, r.width, r.height});
  return page;
}

template <size_t N>
const wm::SpriteRegion& find(const wm::SpriteRegion (&regions)[N], const std::string& name) {
  for (const auto& r : regions) {
    if (name == r.name) return r;
  }
  return regions[0];
}

Rgba8 alpha(int a) { return Rgba8{255, 255, 255, a}; }

SkeletonFiles filesFor(const std::string& jsonPath, const SkeletonBuilder& sk, AtlasPage page) {
  SkeletonFiles files;
  files.jsonPath = jsonPath;
  files.json = sk.json();
  files.existingPages.push_back({page.file, page.width, page.height});
  files.atlas = atlasText({std::move(page)});
  return files;
}

}  // namespace

// A crest swells out of the sea, rolls forward a little and breaks into foam that fades; a
// glint catches the light as it peaks. About 130 × 20 points, centred on the origin, which is
// the box the map tests the wave's visibility with.
SkeletonFiles buildWaveSkeleton() {
  const auto& regions = wm::kWaveRegions;
  SkeletonBuilder sk;
  sk.bone("root");
  sk.bone("crest", "root");
  sk.bone("trail", "root", -30, -8);
  sk.bone("foam", "root", 14, -6);
  sk.bone("glint", "crest", 34, 10);
  auto attach = [&](const std::string& slot, const std::string& region) {
    const auto& r = find(regions, region);
    sk.slot(slot, slot, region, alpha(0));
    sk.region(slot, region, region, r.width, r.height);
  };
  attach("foam", "wave_foam");
  attach("trail", "wave_crest_small");
  attach("crest", "wave_crest");
  attach("glint", "wave_sparkle");

  AnimationBuilder& run = sk.animation("run");
  run.duration(2.6);
  run.color("crest", 0, alpha(0), Curve::easeOut())
      .color("crest", 0.45, alpha(255))
      .color("crest", 1.6, alpha(255), Curve::easeIn())
      .color("crest", 2.3, alpha(0));
  run.scale("crest", 0, 0.35, 0.2, Curve::easeOut())
      .scale("crest", 0.7, 1, 1, Curve::easeInOut())
      .scale("crest", 1.5, 1.08, 0.85, Curve::easeIn())
      .scale("crest", 2.3, 1.2, 0.3);
  run.translate("crest", 0, -14, -4, Curve::easeOut()).translate("crest", 2.3, 14, 0);

  run.color("trail", 0, alpha(0), Curve::stepped())
      .color("trail", 0.3, alpha(0), Curve::easeOut())
      .color("trail", 0.8, alpha(200))
      .color("trail", 1.8, alpha(200), Curve::easeIn())
      .color("trail", 2.4, alpha(0));
  run.scale("trail", 0, 0.3, 0.2)
      .scale("trail", 0.3, 0.3, 0.2, Curve::easeOut())
      .scale("trail", 1.0, 1, 1)
      .scale("trail", 2.4, 1.1, 0.4);
  run.translate("trail", 0, -6, 0).translate("trail", 2.4, 16, 0);

  run.color("foam", 0, alpha(0), Curve::stepped())
      .color("foam", 1.1, alpha(0), Curve::easeOut())
      .color("foam", 1.5, alpha(230))
      .color("foam", 2.6, alpha(0));
  run.scale("foam", 0, 0.5, 1)
      .scale("foam", 1.1, 0.5, 1, Curve::easeOut())
      .scale("foam", 2.6, 1.4, 0.8);
  run.translate("foam", 0, 0, 0).translate("foam", 1.1, 0, 0).translate("foam", 2.6, 18, -2);

  run.color("glint", 0, alpha(0), Curve::stepped())
      .color("glint", 0.6, alpha(255))
      .color("glint", 1.1, alpha(0));
  run.scale("glint", 0, 0, 0)
      .scale("glint", 0.6, 0, 0, Curve::backOut())
      .scale("glint", 0.85, 1, 1, Curve::easeIn())
      .scale("glint", 1.1, 0, 0);
  run.rotate("glint", 0.6, 0).rotate("glint", 1.1, -90);

  return filesFor("content/world_map/wave.json", sk,
                  pageOf("wave.png", wm::kWavePageWidth, wm::kWavePageHeight, regions));
}

// One cloud: "cloud1" to "cloud3" show the three shapes, each breathing and bobbing gently in
// a loop with a loose puff drifting along its edge and its shadow on the sea below.
SkeletonFiles buildCloudSkeleton() {
  const auto& regions = wm::kCloudRegions;
  SkeletonBuilder sk;
  sk.bone("root");
  sk.bone("shadow", "root", -36, -96);
  sk.bone("body", "root");
  sk.bone("puff", "body", 92, 8);
  const auto& shadow = find(regions, "cloud_shadow");
  sk.slot("shadow", "shadow", "cloud_shadow", alpha(170));
  sk.region("shadow", "cloud_shadow", "cloud_shadow", shadow.width, shadow.height);
  sk.slot("body", "body", "cloud1");
  for (const char* shape : {"cloud1", "cloud2", "cloud3"}) {
    const auto& r = find(regions, shape);
    sk.region("body", shape, shape, r.width, r.height);
  }
  const auto& puff = find(regions, "cloud_puff");
  sk.slot("puff", "puff", "cloud_puff", alpha(0));
  sk.region("puff", "cloud_puff", "cloud_puff", puff.width, puff.height);

  struct Variant {
    const char* name;
    double period;   // one breath, seconds
    double bob;      // points up and down
    double shadowW;  // shadow's width relative to its picture
    double puffX;    // where the loose puff rides
  };
  const Variant variants[] = {
      {"cloud1", 6.0, 6, 1.2, 96}, {"cloud2", 7.0, 5, 1.1, -90}, {"cloud3", 5.0, 7, 0.95, 78}};
  for (const Variant& v : variants) {
    AnimationBuilder& a = sk.animation(v.name);
    const double p = v.period, h = p / 2;
    a.duration(p);
    a.attachment("body", 0, std::string(v.name));
    a.translate("body", 0, 0, 0, Curve::easeInOut())
        .translate("body", h, 0, v.bob, Curve::easeInOut())
        .translate("body", p, 0, 0);
    a.scale("body", 0, 1, 1, Curve::easeInOut())
        .scale("body", h, 1.03, 0.98, Curve::easeInOut())
        .scale("body", p, 1, 1);
    // The shadow tightens when the cloud rises and spreads when it sinks.
    a.scale("shadow", 0, v.shadowW, 1, Curve::easeInOut())
        .scale("shadow", h, v.shadowW * 0.94, 0.94, Curve::easeInOut())
        .scale("shadow", p, v.shadowW, 1);
    // The puff grows out of the edge, drifts off and melts, once per loop.
    a.translate("puff", 0, v.puffX - 92, 0, Curve::easeOut())
        .translate("puff", p, v.puffX - 92 + (v.puffX > 0 ? 26 : -26), 10);
    a.scale("puff", 0, 0.4, 0.4, Curve::easeOut())
        .scale("puff", p * 0.5, 1, 1)
        .scale("puff", p, 1.1, 1.1);
    a.color("puff", 0, alpha(0), Curve::easeOut())
        .color("puff", p * 0.3, alpha(255))
        .color("puff", p * 0.65, alpha(255), Curve::easeIn())
        .color("puff", p, alpha(0));
  }
  return filesFor("content/world_map/cloud.json", sk,
                  pageOf("cloud.png", wm::kCloudPageWidth, wm::kCloudPageHeight, regions));
}

// The coming-soon marker. "idle" bobs the card and rocks the question mark while the sparkle
// twinkles; "touch" wiggles the card. They move different bones ("bob" and its child
// "wiggle"), because the marker plays "touch" on track 0 while "idle" runs on track 1, and a
// later track would hide an earlier one on a shared bone.
SkeletonFiles buildComingSoonSkeleton() {
  const auto& regions = wm::kComingSoonRegions;
  SkeletonBuilder sk;
  sk.bone("root");
  sk.bone("bob", "root");
  sk.bone("wiggle", "bob");
  sk.bone("card", "wiggle");
  sk.bone("question", "wiggle", 0, 8);
  sk.bone("ribbon", "wiggle", 0, -22);
  sk.bone("sparkle", "wiggle", 28, 28);
  auto attach = [&](const std::string& slot, const std::string& region, Rgba8 color) {
    const auto& r = find(regions, region);
    sk.slot(slot, slot, region, color);
    sk.region(slot, region, region, r.width, r.height);
  };
  attach("card", "coming_soon_card", alpha(255));
  attach("question", "coming_soon_question", alpha(255));
  attach("ribbon", "coming_soon_ribbon", alpha(255));
  attach("sparkle", "coming_soon_sparkle", alpha(255));

  AnimationBuilder& idle = sk.animation("idle");
  idle.duration(1.6);
  idle.translate("bob", 0, 0, 0, Curve::easeInOut())
      .translate("bob", 0.8, 0, 3, Curve::easeInOut())
      .translate("bob", 1.6, 0, 0);
  idle.rotate("question", 0, -7, Curve::easeInOut())
      .rotate("question", 0.8, 7, Curve::easeInOut())
      .rotate("question", 1.6, -7);
  idle.scale("sparkle", 0, 0.55, 0.55, Curve::easeInOut())
      .scale("sparkle", 0.4, 1.1, 1.1, Curve::easeInOut())
      .scale("sparkle", 0.8, 0.55, 0.55)
      .scale("sparkle", 1.6, 0.55, 0.55);
  idle.color("sparkle", 0, alpha(120), Curve::easeInOut())
      .color("sparkle", 0.4, alpha(255), Curve::easeInOut())
      .color("sparkle", 0.8, alpha(120))
      .color("sparkle", 1.6, alpha(120));

  AnimationBuilder& touch = sk.animation("touch");
  touch.duration(0.6);
  touch.rotate("wiggle", 0, 0, Curve::easeOut())
      .rotate("wiggle", 0.1, 14, Curve::easeInOut())
      .rotate("wiggle", 0.22, -11, Curve::easeInOut())
      .rotate("wiggle", 0.34, 7, Curve::easeInOut())
      .rotate("wiggle", 0.46, -3, Curve::easeInOut())
      .rotate("wiggle", 0.6, 0);
  touch.scale("wiggle", 0, 1, 1, Curve::easeOut())
      .scale("wiggle", 0.1, 1.18, 0.9, Curve::easeInOut())
      .scale("wiggle", 0.25, 0.94, 1.06, Curve::easeInOut())
      .scale("wiggle", 0.42, 1.04, 0.98, Curve::easeInOut())
      .scale("wiggle", 0.6, 1, 1);

  return filesFor(
      "content/world_map/coming_soon.json", sk,
      pageOf("coming_soon.png", wm::kComingSoonPageWidth, wm::kComingSoonPageHeight, regions));
}

}  // namespace assetgen::skel
