#pragma once

// Shorthands shared by the files that draw the scenes (not part of any interface).
#include "tools/assetgen/draw/Palette.h"
#include "tools/assetgen/puzzles/scenes/Creatures.h"
#include "tools/assetgen/puzzles/scenes/Scenes.h"

namespace assetgen::scenes::common {

inline constexpr double W = kSceneWidth;
inline constexpr double H = kSceneHeight;

// Two gulls in the sky by day and at dusk (they sleep at night).
inline void gulls(cairo_t* cr, TimeOfDay time, double x, double y, double size, const Rgba& color) {
  if (time == TimeOfDay::Night) return;
  flockMotif(cr, uint64_t(x * 31 + y * 17 + size), x, y, size, color);
}

}  // namespace assetgen::scenes::common
