#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/draw/Canvas.h"

// The bar every shipped puzzle picture has to clear. Pieces that cannot be told apart turn a
// hard grid into guesswork, and two puzzles with the same outlines in other colours are one
// puzzle sold twice; both are measured on the pictures as they are cut, so the build says which
// puzzle failed and by how much.
namespace assetgen {

struct QualityBar {
  // A tile whose luminance standard deviation (0-255 scale) is under this reads as one flat
  // colour on a phone: nothing on it tells the player where it goes.
  double flatStdDev = 3;
  // At most this share of a puzzle's tiles may be flat, tiles of tile groups included (a group
  // of plain sky is still a run of pieces nobody can tell apart).
  double maxFlatShare = 0.10;
  // Two pictures whose outline maps overlap more than this are the same drawing. Calibrated on
  // the seven recoloured pairs the game once shipped (day and night versions of one scene):
  // their overlaps ran from 0.53 to 0.83, while the closest two distinct scenes reached 0.34.
  double maxOutlineOverlap = 0.45;
  // A connected run of this many pixels that no drawing covered (they ship as the pure white
  // the picture is flattened onto) is a hole in the picture, not a detail.
  int minBlankRegion = 64;
};

// Tiles whose average channel difference is under this look the same at a glance; reported,
// not gated (identical ones are tile groups already).
inline constexpr double kTwinMeanDiff = 3.0;

// A picture's outlines: where colour changes sharply, on a coarse grid so that a recolour with
// slightly different shading still lands on the same cells.
struct OutlineMap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> edge;  // 1 where an outline passes
  int count() const;
};

struct PictureFigures {
  int tiles = 0;
  int flatTiles = 0;
  int twinTiles = 0;
  int largestBlankRegion = 0;  // pixels
  OutlineMap outline;
  double flatShare() const { return tiles > 0 ? double(flatTiles) / tiles : 0; }
  double twinShare() const { return tiles > 0 ? double(twinTiles) / tiles : 0; }
};

// Luminance (Rec. 601 weights) standard deviation of a tile's pixels, 0-255 scale.
double luminanceStdDev(const draw::Pixels& tile);
// Size of the largest 4-connected region of pixels left (nearly) transparent by the drawing:
// the canvas that shows through as white once the picture is flattened.
int largestUnpaintedRegion(const draw::Pixels& painted);
OutlineMap outlineOf(const draw::Pixels& picture);
// Share of outline cells the two maps have in common, relative to the sparser map; 0 when
// either has no outline at all.
double outlineOverlap(const OutlineMap& a, const OutlineMap& b);

// Measures a picture from what the drawing painted (before flattening, so holes are still
// transparent), the picture as it ships (flattened) and the tiles cut from it.
PictureFigures measurePicture(const draw::Pixels& painted, const draw::Pixels& shipped,
                              const std::vector<draw::Pixels>& tiles, const QualityBar& bar = {});

// One puzzle's figures beside its id, and the closest other picture found by checkQuality.
struct PuzzleQuality {
  std::string id;
  PictureFigures figures;
  double worstOverlap = 0;
  std::string worstOverlapWith;
};

// Fills every entry's worst overlap and returns one line per broken rule, naming the puzzle
// and the figure ("p07: 23 % flat tiles (at most 10 %)"); empty when all pass.
std::vector<std::string> checkQuality(std::vector<PuzzleQuality>& puzzles,
                                      const QualityBar& bar = {});

// "flat 4% twin 9% outline 0.21 p03" for the contact sheet and the build log.
std::string describeQuality(const PuzzleQuality& q);

}  // namespace assetgen
