#pragma once

#include <cstdint>

#include "data/ContentResourceHelper.h"
#include "data/PuzzleData.h"
#include "engine/base/Geometry.h"

// What a puzzle preview shows: which picture of which puzzle, at what size, and the widths of
// the white and black frames around it.
struct PuzzleThumbConfig {
  PuzzleData data;
  PuzzleThumbnailType type = PuzzleThumbnailType::THUMB;
  engine::Size size;
  std::int32_t whiteWidth = 0;
  std::int32_t blackWidth = 0;
};
