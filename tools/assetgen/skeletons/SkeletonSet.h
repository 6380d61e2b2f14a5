#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/assetgen/draw/Canvas.h"
#include "tools/assetgen/ui/UiKit.h"

// The game's skeletal animations, each as the three kinds of file it is made of. The world-map
// animations draw from pages the map generator already wrote (their regions are shared in
// tools/assetgen/worldmap/MapSprites.h), so they carry no page pictures of their own.
namespace assetgen::skel {

struct SkeletonFiles {
  std::string jsonPath;  // under the resource root; the atlas is the same path with ".atlas"
  std::string json;
  std::string atlas;
  // Page pictures to write beside the atlas: file name → picture.
  std::vector<std::pair<std::string, draw::Canvas>> pages;
  // The same pages drawn twice as dense, written under the dense picture folder with the same
  // names; the atlas (in points) serves both.
  std::vector<std::pair<std::string, draw::Canvas>> densePages;
  // Page pictures that must already exist beside the atlas, with their size.
  struct ExistingPage {
    std::string file;
    int width, height;
  };
  std::vector<ExistingPage> existingPages;
};

// images/splash/vextrel_logo.json: "run", the brand logo building itself in about 3 s.
SkeletonFiles buildLogoSkeleton(const ui::UiFonts& fonts);
// images/game/get_powder.json: "run", a looping burst of confetti from the origin.
SkeletonFiles buildConfettiSkeleton();
// content/world_map/wave.json: "run", one wave rising, breaking and fading.
SkeletonFiles buildWaveSkeleton();
// content/world_map/cloud.json: "cloud1", "cloud2", "cloud3", three looping cloud shapes.
SkeletonFiles buildCloudSkeleton();
// content/world_map/coming_soon.json: "idle" (looping) and "touch" (once), on separate bones
// so that "idle" on track 1 never masks "touch" on track 0.
SkeletonFiles buildComingSoonSkeleton();

// images/main/main_character_01.json … _05.json: "idle" (looping), the credits' five members
// (programming, design, art, translation, promotional video) at work.
std::vector<SkeletonFiles> buildCreditCharacterSkeletons(const ui::UiFonts& fonts);

}  // namespace assetgen::skel
