#pragma once

#include "tools/assetgen/draw/Color.h"

// Measures shared by the files that draw the interface kit, so a button's outline, an icon's
// shadow and a panel's rim stay one family (not part of any interface).
namespace assetgen::ui::kit {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kOutline = 3;     // the ink line around every button and panel
inline constexpr double kRim = 5;         // the darker ring between outline and face
inline constexpr double kShadowRoom = 8;  // space kept under a button for its soft shadow
inline const draw::Rgba kShadowColor = draw::Rgba::hex(0x2a1d38, 0.32);

inline double rad(double deg) { return deg * kPi / 180; }

}  // namespace assetgen::ui::kit
