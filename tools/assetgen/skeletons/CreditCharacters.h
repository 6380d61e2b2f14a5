#pragma once

#include <cairo.h>

#include "tools/assetgen/ui/UiKit.h"

namespace assetgen::skel {

// Draws credits character `number` (1 to 5: programming, design, art, translation, promotional
// video) whole, in its setup pose, in the 150-point frame of its still picture: the same parts
// its skeleton is made of (buildCreditCharacterSkeletons), so the still and the animation are
// one drawing. Nothing for another number.
void drawCreditCharacter(int number, cairo_t* cr, const ui::UiFonts& fonts);

}  // namespace assetgen::skel
