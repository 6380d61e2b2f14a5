#pragma once

#include <cairo.h>

#include "tools/assetgen/draw/Color.h"

// Friendly round animals for the puzzle pictures. Each is placed by the point where it stands
// (or floats) and a size; `facingLeft` mirrors it.
namespace assetgen::scenes {

using draw::Rgba;

void cat(cairo_t* cr, double x, double baseY, double size, const Rgba& fur, const Rgba& belly);
void fox(cairo_t* cr, double x, double baseY, double size, bool facingLeft);
void penguin(cairo_t* cr, double x, double baseY, double size, bool facingLeft);
void owl(cairo_t* cr, double x, double baseY, double size, const Rgba& body);
void duck(cairo_t* cr, double x, double waterY, double size, bool facingLeft, bool duckling);
void whale(cairo_t* cr, double x, double waterY, double size, bool facingLeft);
void sheep(cairo_t* cr, double x, double baseY, double size, bool facingLeft);
void cow(cairo_t* cr, double x, double baseY, double size, bool facingLeft);
void camel(cairo_t* cr, double x, double baseY, double size, bool facingLeft);
void snowman(cairo_t* cr, double x, double baseY, double size);
void butterfly(cairo_t* cr, double x, double y, double size, const Rgba& wing);
void turtle(cairo_t* cr, double x, double y, double size, bool facingLeft);
void mushroom(cairo_t* cr, double x, double baseY, double size, const Rgba& cap);

}  // namespace assetgen::scenes
