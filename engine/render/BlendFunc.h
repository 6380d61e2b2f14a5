#pragma once

#include <cstdint>

namespace engine {

// Source and destination blend factors. The values are the OpenGL ES enums so the GL backend
// passes them through unchanged; other code only uses the named presets.
//
// Every texture in the engine holds premultiplied alpha (see Texture2D.h) and every vertex
// colour is premultiplied as well, so the normal blend is ONE, ONE_MINUS_SRC_ALPHA.
struct BlendFunc {
  static constexpr std::uint32_t ZERO = 0;
  static constexpr std::uint32_t ONE = 1;
  static constexpr std::uint32_t SRC_COLOR = 0x0300;
  static constexpr std::uint32_t ONE_MINUS_SRC_COLOR = 0x0301;
  static constexpr std::uint32_t SRC_ALPHA = 0x0302;
  static constexpr std::uint32_t ONE_MINUS_SRC_ALPHA = 0x0303;
  static constexpr std::uint32_t DST_ALPHA = 0x0304;
  static constexpr std::uint32_t ONE_MINUS_DST_ALPHA = 0x0305;
  static constexpr std::uint32_t DST_COLOR = 0x0306;
  static constexpr std::uint32_t ONE_MINUS_DST_COLOR = 0x0307;

  std::uint32_t src = ONE;
  std::uint32_t dst = ONE_MINUS_SRC_ALPHA;

  constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
  constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }

  // Premultiplied colour over what is there: the default of every node.
  static const BlendFunc ALPHA_PREMULTIPLIED;
  // For colours that were not premultiplied (rarely right in this engine).
  static const BlendFunc ALPHA_NON_PREMULTIPLIED;
  static const BlendFunc ADDITIVE;
  // Overwrites the destination.
  static const BlendFunc DISABLE;
};

inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{BlendFunc::ONE,
                                                          BlendFunc::ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{BlendFunc::SRC_ALPHA,
                                                              BlendFunc::ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ADDITIVE{BlendFunc::SRC_ALPHA, BlendFunc::ONE};
inline constexpr BlendFunc BlendFunc::DISABLE{BlendFunc::ONE, BlendFunc::ZERO};

}  // namespace engine
