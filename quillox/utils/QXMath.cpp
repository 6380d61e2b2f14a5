/*
 * Counts digits, converts between points and angles, and draws random integers. The only shared
 * state is a replaceable seed function; random() asks it for a seed on each call and uses the
 * random device when it is empty.
 */
#include "quillox/utils/QXMath.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <utility>

namespace {

QXMath::SeedSource& seedSource() {
  static QXMath::SeedSource source;
  return source;
}

std::uint32_t deviceSeed() {
  try {
    std::random_device device("/dev/urandom");
    return device();
  } catch (...) {
    // No random device (a sandbox without /dev): the clock still varies the game.
    return static_cast<std::uint32_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
  }
}

}  // namespace

int QXMath::getDigit(int n) {
  // Through 64 bits, so that |INT_MIN| does not overflow.
  long long value = std::llabs(static_cast<long long>(n));
  int digits = 0;
  while (value > 0) {
    value /= 10;
    ++digits;
  }
  return digits;
}

float QXMath::getDegree(const engine::Vec2& from, const engine::Vec2& to) {
  // Passing x before y measures the angle from +y: an offset of (1, 0) gives atan2(1, 0), which is
  // 90 degrees.
  return std::atan2(to.x - from.x, to.y - from.y) * 57.29578f;
}

engine::Vec2 QXMath::getEndPosition(const engine::Vec2& start, float degree, float length) {
  // Degree 0 becomes -90 here, so cos(r) is about 0 and sin(-r) is 1: straight up.
  const float r = (degree - 90.f) * 0.017453292f;
  return {start.x + std::cos(r) * length, start.y + std::sin(-r) * length};
}

int QXMath::random(int min, int max) {
  if (min > max) std::swap(min, max);
  const std::uint32_t seed = seedSource() ? seedSource()() : deviceSeed();
  std::mt19937 generator(seed);
  std::uniform_int_distribution<int> distribution(min, max);
  return distribution(generator);
}

void QXMath::setSeedSource(SeedSource source) { seedSource() = std::move(source); }
