#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/Geometry.h"

// Small numeric helpers: digit counts, angles in the engine's rotation sense, and uniformly
// distributed random integers.
class QXMath {
 public:
  // Where random() takes each seed from: the platform's random device unless a test set one.
  using SeedSource = std::function<std::uint32_t()>;

  // Decimal digits of |n|; 0 for 0.
  static int getDigit(int n);
  // Degrees from `from` towards `to`: 0 up (+y), 90 right, -90 left, ±180 down (clockwise
  // positive, as node rotations are).
  static float getDegree(const engine::Vec2& from, const engine::Vec2& to);
  // The end of a ray of `length` from `start` at `degree` (the inverse of getDegree).
  static engine::Vec2 getEndPosition(const engine::Vec2& start, float degree, float length);
  // A uniformly distributed integer in [min, max], both ends included. Every call seeds a fresh
  // 32-bit Mersenne twister with one value of the seed source, so no state carries over.
  static int random(int min, int max);

  // Tests make random() repeatable by giving the seeds; an empty source restores the device.
  static void setSeedSource(SeedSource source);
};
