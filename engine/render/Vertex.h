#pragma once

#include <cstdint>

#include "engine/base/Color.h"

namespace engine {

// The one vertex layout of the renderer: a 2D position in design points, a premultiplied
// colour and a texture coordinate (0, 0 is the top-left texel of the texture).
struct Vertex {
  float x = 0.f;
  float y = 0.f;
  Color4B color;
  float u = 0.f;
  float v = 0.f;
};
static_assert(sizeof(Vertex) == 20, "vertex layout is uploaded as is");

// Four corners of a textured rectangle, in the order the renderer expects: bottom-left,
// bottom-right, top-left, top-right (two triangles: bl-br-tl and tl-br-tr).
struct Quad {
  Vertex bl;
  Vertex br;
  Vertex tl;
  Vertex tr;
};
static_assert(sizeof(Quad) == 4 * sizeof(Vertex), "a quad is four packed vertices");

// Colour with alpha premultiplied into red, green and blue, as vertices carry it.
constexpr Color4B premultiplied(const Color3B& color, std::uint8_t opacity) {
  return {static_cast<std::uint8_t>((color.r * opacity + 127) / 255),
          static_cast<std::uint8_t>((color.g * opacity + 127) / 255),
          static_cast<std::uint8_t>((color.b * opacity + 127) / 255), opacity};
}
constexpr Color4B premultiplied(const Color4B& color) {
  return premultiplied(Color3B{color.r, color.g, color.b}, color.a);
}
// A straight (non-premultiplied) colour multiplied by the node's displayed colour and opacity.
constexpr Color4B premultiplied(const Color4B& color, const Color3B& tint, std::uint8_t opacity) {
  const auto mul = [](int a, int b) { return static_cast<std::uint8_t>((a * b + 127) / 255); };
  return premultiplied(Color3B{mul(color.r, tint.r), mul(color.g, tint.g), mul(color.b, tint.b)},
                       mul(color.a, opacity));
}
constexpr Color4B premultiplied(const Color4F& color) { return premultiplied(Color4B(color)); }

}  // namespace engine
