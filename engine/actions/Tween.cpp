/*
 * Maps linear progress to eased progress with pure functions that share one signature, so any of
 * them fits the same function pointer. In curves avoid steep starts, Out curves avoid steep ends,
 * and InOut curves join two halves that meet at 0.5. No function clamps its result, and back and
 * elastic curves leave the 0 to 1 range on the way, so code using the result must accept that.
 */
#include "engine/actions/Tween.h"

#include <cmath>

namespace engine::tween {

namespace {
constexpr float kPi = 3.14159265358979f;
// The classic overshoot of "back" curves (about 10%).
constexpr float kBackOvershoot = 1.70158f;
}  // namespace

float linear(float t, float) { return t; }

float easeIn(float t, float rate) { return std::pow(t, rate); }
// The inverse of easeIn for the same rate, which must not be 0. At rate 2, t = 0.25 gives 0.5, and
// easeIn turns 0.5 back into 0.25.
float easeOut(float t, float rate) { return std::pow(t, 1.f / rate); }
float easeInOut(float t, float rate) {
  t *= 2.f;
  if (t < 1.f) return 0.5f * std::pow(t, rate);
  return 1.f - 0.5f * std::pow(2.f - t, rate);
}

float sineIn(float t, float) { return 1.f - std::cos(t * kPi / 2.f); }
float sineOut(float t, float) { return std::sin(t * kPi / 2.f); }
float sineInOut(float t, float) { return -0.5f * (std::cos(kPi * t) - 1.f); }

float quadIn(float t, float) { return t * t; }
float quadOut(float t, float) { return -t * (t - 2.f); }
float quadInOut(float t, float) {
  t *= 2.f;
  if (t < 1.f) return 0.5f * t * t;
  t -= 1.f;
  return -0.5f * (t * (t - 2.f) - 1.f);
}

float cubicIn(float t, float) { return t * t * t; }
float cubicOut(float t, float) {
  t -= 1.f;
  return t * t * t + 1.f;
}
float cubicInOut(float t, float) {
  t *= 2.f;
  if (t < 1.f) return 0.5f * t * t * t;
  // Moves the second half to run from -1 to 0; at the midpoint this gives 0.5 * (-1 + 2) = 0.5,
  // matching the first half.
  t -= 2.f;
  return 0.5f * (t * t * t + 2.f);
}

// The power alone would give about 0.001 at t = 0, so the end point is set by hand to start
// exactly at 0.
float expoIn(float t, float) { return t <= 0.f ? 0.f : std::pow(2.f, 10.f * (t - 1.f)); }
float expoOut(float t, float) { return t >= 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t); }
float expoInOut(float t, float) {
  if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
  t *= 2.f;
  if (t < 1.f) return 0.5f * std::pow(2.f, 10.f * (t - 1.f));
  return 0.5f * (2.f - std::pow(2.f, -10.f * (t - 1.f)));
}

// Goes below 0 first: t = 0.5 gives about -0.088.
float backIn(float t, float) { return t * t * ((kBackOvershoot + 1.f) * t - kBackOvershoot); }
float backOut(float t, float) {
  t -= 1.f;
  return t * t * ((kBackOvershoot + 1.f) * t + kBackOvershoot) + 1.f;
}
float backInOut(float t, float) {
  // Each half is drawn at half height, so the constant is raised to keep the overshoot near 10%.
  const float s = kBackOvershoot * 1.525f;
  t *= 2.f;
  if (t < 1.f) return 0.5f * (t * t * ((s + 1.f) * t - s));
  t -= 2.f;
  return 0.5f * (t * t * ((s + 1.f) * t + s) + 2.f);
}

float elasticIn(float t, float period) {
  if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
  // A period of 0 or less selects the default and avoids dividing by zero.
  if (period <= 0.f) period = 0.3f;
  // A quarter-period shift puts the sine at -1 when t reaches 1, so the curve arrives at 1 without
  // a jump.
  float s = period / 4.f;
  t -= 1.f;
  return -std::pow(2.f, 10.f * t) * std::sin((t - s) * 2.f * kPi / period);
}
float elasticOut(float t, float period) {
  if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
  if (period <= 0.f) period = 0.3f;
  float s = period / 4.f;
  return std::pow(2.f, -10.f * t) * std::sin((t - s) * 2.f * kPi / period) + 1.f;
}
float elasticInOut(float t, float period) {
  if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
  if (period <= 0.f) period = 0.3f * 1.5f;
  float s = period / 4.f;
  // Runs from -1 to 1, with both branches giving 0.5 at the middle.
  t = t * 2.f - 1.f;
  if (t < 0.f) return -0.5f * std::pow(2.f, 10.f * t) * std::sin((t - s) * 2.f * kPi / period);
  return std::pow(2.f, -10.f * t) * std::sin((t - s) * 2.f * kPi / period) * 0.5f + 1.f;
}

// Four pieces of one parabola, touching 1 where they meet. The later ones dip to 0.75, 0.9375 and
// 0.984375; t = 0.5 lies in the second and gives 0.765625.
float bounceOut(float t, float) {
  if (t < 1.f / 2.75f) return 7.5625f * t * t;
  if (t < 2.f / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}
// bounceOut turned around in both time and value, so t = 0.5 gives 1 - 0.765625 = 0.234375.
float bounceIn(float t, float) { return 1.f - bounceOut(1.f - t, 0.f); }
float bounceInOut(float t, float) {
  if (t < 0.5f) return bounceIn(t * 2.f, 0.f) * 0.5f;
  return bounceOut(t * 2.f - 1.f, 0.f) * 0.5f + 0.5f;
}

}  // namespace engine::tween
