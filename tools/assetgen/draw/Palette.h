#pragma once

#include "tools/assetgen/draw/Color.h"

// The game's one palette. Every image takes its colours from here so the UI, the map and the
// puzzle pictures read as one bright, friendly family. Outlines use `kInk` (a warm dark plum),
// never pure black, except where the game itself asks for black (frames around pictures).
namespace assetgen::palette {

using draw::Rgba;

// Neutrals.
inline constexpr Rgba kInk = Rgba::hex(0x3b2c4a);
inline constexpr Rgba kInkSoft = Rgba::hex(0x6b5a78);
inline constexpr Rgba kWhite = Rgba::hex(0xffffff);
inline constexpr Rgba kCream = Rgba::hex(0xfff7e8);
inline constexpr Rgba kParchment = Rgba::hex(0xffe9c4);
inline constexpr Rgba kGrey = Rgba::hex(0xa7a3b3);
inline constexpr Rgba kGreyDark = Rgba::hex(0x6e6a7c);
inline constexpr Rgba kShadow = Rgba::hex(0x2a1d38, 0.35);

// Brand and button colours, each with the darker shade used for its bevel and rim.
inline constexpr Rgba kOrange = Rgba::hex(0xff9f1c);
inline constexpr Rgba kOrangeDark = Rgba::hex(0xd9700b);
inline constexpr Rgba kYellow = Rgba::hex(0xffd23f);
inline constexpr Rgba kYellowDark = Rgba::hex(0xe0a800);
inline constexpr Rgba kGreen = Rgba::hex(0x6cd05a);
inline constexpr Rgba kGreenDark = Rgba::hex(0x3b9a3a);
inline constexpr Rgba kBlue = Rgba::hex(0x3fa7f5);
inline constexpr Rgba kBlueDark = Rgba::hex(0x1f6fc2);
inline constexpr Rgba kRed = Rgba::hex(0xf25c54);
inline constexpr Rgba kRedDark = Rgba::hex(0xb93434);
inline constexpr Rgba kPink = Rgba::hex(0xff7eb6);
inline constexpr Rgba kPinkDark = Rgba::hex(0xd24f8a);
inline constexpr Rgba kPurple = Rgba::hex(0x9b72f2);
inline constexpr Rgba kPurpleDark = Rgba::hex(0x6646b8);
inline constexpr Rgba kTeal = Rgba::hex(0x2ec4b6);
inline constexpr Rgba kTealDark = Rgba::hex(0x1b8f84);

// Nature, shared by the map and the puzzle pictures.
inline constexpr Rgba kSea = Rgba::bytes(0, 132, 217);  // the map's sea colour
inline constexpr Rgba kSeaLight = Rgba::hex(0x39a9ee);
inline constexpr Rgba kSeaDeep = Rgba::hex(0x006bb8);
inline constexpr Rgba kFoam = Rgba::hex(0xe6f7ff);
inline constexpr Rgba kShallow = Rgba::hex(0x5fd0e8);
inline constexpr Rgba kSand = Rgba::hex(0xffe1a1);
inline constexpr Rgba kSandDark = Rgba::hex(0xe8bd72);
inline constexpr Rgba kGrass = Rgba::hex(0x7ed957);
inline constexpr Rgba kGrassDark = Rgba::hex(0x4caf50);
inline constexpr Rgba kForest = Rgba::hex(0x2e8b57);
inline constexpr Rgba kForestDark = Rgba::hex(0x1e6542);
inline constexpr Rgba kRock = Rgba::hex(0x9c8fa8);
inline constexpr Rgba kRockDark = Rgba::hex(0x6d6180);
inline constexpr Rgba kSnow = Rgba::hex(0xf4f9ff);
inline constexpr Rgba kIce = Rgba::hex(0xcdeeff);
inline constexpr Rgba kWood = Rgba::hex(0xb5703d);
inline constexpr Rgba kWoodDark = Rgba::hex(0x7f4a27);
inline constexpr Rgba kRoof = Rgba::hex(0xe8505b);
inline constexpr Rgba kSkyDay = Rgba::hex(0x8fd8ff);
inline constexpr Rgba kSkyDayHigh = Rgba::hex(0x5ec2f7);
inline constexpr Rgba kSkyDusk = Rgba::hex(0xffb38a);
inline constexpr Rgba kSkyDuskHigh = Rgba::hex(0xb57edc);
inline constexpr Rgba kSkyNight = Rgba::hex(0x27306b);
inline constexpr Rgba kSkyNightHigh = Rgba::hex(0x141a45);
inline constexpr Rgba kSun = Rgba::hex(0xffe066);
inline constexpr Rgba kMoon = Rgba::hex(0xfff4c2);
inline constexpr Rgba kCloud = Rgba::hex(0xffffff);
inline constexpr Rgba kCloudShade = Rgba::hex(0xd9ecfa);

}  // namespace assetgen::palette
