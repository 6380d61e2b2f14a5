/*
 * Colour values as three bytes, four bytes with alpha, or four floats where 1 stands for a byte's
 * 255. Conversions that drop alpha or change between bytes and floats without a separate alpha are
 * explicit, so neither happens unnoticed. The named constants exist in each form, and everything
 * can be evaluated at compile time.
 */
#pragma once

#include <cstdint>

namespace engine {

// Declared ahead because the constructors below take these types by reference before they are
// complete; the bodies that read their fields follow further down.
struct Color4B;
struct Color4F;

struct Color3B {
  std::uint8_t r = 0, g = 0, b = 0;
  constexpr Color3B() = default;
  constexpr Color3B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_) : r(r_), g(g_), b(b_) {}
  constexpr explicit Color3B(const Color4B& c);
  constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
  constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

  // Only declared here, since a class is incomplete inside its own body; the constexpr definitions
  // come after the structs.
  static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, ORANGE, GRAY, MAGENTA;
};

struct Color4B {
  // A default colour is fully transparent black, so it does not equal BLACK, whose alpha is 255.
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr Color4B() = default;
  constexpr Color4B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
      : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color4B(const Color3B& c, std::uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
  constexpr explicit Color4B(const Color4F& c);
  constexpr bool operator==(const Color4B& o) const {
    return r == o.r && g == o.g && b == o.b && a == o.a;
  }
  constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }

  static const Color4B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, ORANGE, GRAY, MAGENTA;
};

struct Color4F {
  float r = 0.f, g = 0.f, b = 0.f, a = 0.f;
  constexpr Color4F() = default;
  constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr explicit Color4F(const Color4B& c)
      : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
  constexpr Color4F(const Color3B& c, float a_)
      : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(a_) {}
  // Exact float comparison: colours that round to the same bytes can still differ here.
  constexpr bool operator==(const Color4F& o) const {
    return r == o.r && g == o.g && b == o.b && a == o.a;
  }
  constexpr bool operator!=(const Color4F& o) const { return !(*this == o); }

  static const Color4F WHITE, BLACK, RED, GREEN, BLUE, YELLOW, ORANGE, GRAY, MAGENTA;
};

namespace detail {
constexpr std::uint8_t toByte(float v) {
  // Clamping comes first because converting an out-of-range float to a byte is undefined; 1.2
  // gives 255 and -0.3 gives 0.
  float c = v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
  // Adding a half rounds to nearest instead of cutting off: 0.65 gives 166.25, stored as 166. A
  // byte turned into a float and back keeps its value.
  return static_cast<std::uint8_t>(c * 255.f + 0.5f);
}
}  // namespace detail

// Alpha is dropped, not multiplied in: {200, 100, 0, 0} becomes {200, 100, 0}.
constexpr Color3B::Color3B(const Color4B& c) : r(c.r), g(c.g), b(c.b) {}
constexpr Color4B::Color4B(const Color4F& c)
    : r(detail::toByte(c.r)),
      g(detail::toByte(c.g)),
      b(detail::toByte(c.b)),
      a(detail::toByte(c.a)) {}

inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::YELLOW{255, 255, 0};
inline constexpr Color3B Color3B::ORANGE{255, 127, 0};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};
inline constexpr Color3B Color3B::MAGENTA{255, 0, 255};

inline constexpr Color4B Color4B::WHITE{255, 255, 255, 255};
inline constexpr Color4B Color4B::BLACK{0, 0, 0, 255};
inline constexpr Color4B Color4B::RED{255, 0, 0, 255};
inline constexpr Color4B Color4B::GREEN{0, 255, 0, 255};
inline constexpr Color4B Color4B::BLUE{0, 0, 255, 255};
inline constexpr Color4B Color4B::YELLOW{255, 255, 0, 255};
inline constexpr Color4B Color4B::ORANGE{255, 127, 0, 255};
inline constexpr Color4B Color4B::GRAY{166, 166, 166, 255};
inline constexpr Color4B Color4B::MAGENTA{255, 0, 255, 255};

inline constexpr Color4F Color4F::WHITE{1, 1, 1, 1};
inline constexpr Color4F Color4F::BLACK{0, 0, 0, 1};
inline constexpr Color4F Color4F::RED{1, 0, 0, 1};
inline constexpr Color4F Color4F::GREEN{0, 1, 0, 1};
inline constexpr Color4F Color4F::BLUE{0, 0, 1, 1};
inline constexpr Color4F Color4F::YELLOW{1, 1, 0, 1};
// Green converts to 128 here, while the byte constants use 127, so a converted ORANGE does not
// compare equal to Color4B::ORANGE.
inline constexpr Color4F Color4F::ORANGE{1, 0.5f, 0, 1};
inline constexpr Color4F Color4F::GRAY{0.65f, 0.65f, 0.65f, 1};
inline constexpr Color4F Color4F::MAGENTA{1, 0, 1, 1};

}  // namespace engine
