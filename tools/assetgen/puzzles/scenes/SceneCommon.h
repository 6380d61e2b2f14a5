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
  bird(cr, x, y, size, color);
  bird(cr, x + size * 2.8, y + size * 1.5, size * 0.8, color);
}

}  // namespace assetgen::scenes::common
