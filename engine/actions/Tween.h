#pragma once

namespace engine::tween {

// Easing curves: normalised time in [0, 1] → progress (0 at 0, 1 at 1; some overshoot between).
// `param` is the rate of the power curves, the period of the elastic ones; others ignore it.
using Function = float (*)(float t, float param);

float linear(float t, float param);
float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);
float sineIn(float t, float param);
float sineOut(float t, float param);
float sineInOut(float t, float param);
float quadIn(float t, float param);
float quadOut(float t, float param);
float quadInOut(float t, float param);
float cubicIn(float t, float param);
float cubicOut(float t, float param);
float cubicInOut(float t, float param);
float expoIn(float t, float param);
float expoOut(float t, float param);
float expoInOut(float t, float param);
float backIn(float t, float param);
float backOut(float t, float param);
float backInOut(float t, float param);
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
float bounceIn(float t, float param);
float bounceOut(float t, float param);
float bounceInOut(float t, float param);

}  // namespace engine::tween
