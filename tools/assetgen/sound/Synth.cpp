/*
 * Notes and drums are mixed by adding samples into a stereo buffer that the caller has already
 * sized, and whole-buffer passes then rework the result in place. Both renderers write through one
 * helper, which handles panning, looping and the end of the buffer. Nothing here limits the level
 * while mixing, so sums may pass 1 until the buffer is normalized. Reverb and filtering affect
 * only what is already in the buffer, so they belong after the rendering.
 */
#include "tools/assetgen/sound/Synth.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/draw/Random.h"

namespace assetgen::sound {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

double triangle(double phase) {
  double x = phase - std::floor(phase);
  return 4 * std::abs(x - 0.5) - 1;
}

// Writes one sample pair, wrapping past the end when asked.
inline void add(Buffer& out, size_t frame, double value, double pan, size_t wrap) {
  // With a wrap of 100, frame 105 lands on frame 5. A wrap longer than the buffer would lose the
  // frames in between to the check below.
  if (wrap > 0) frame %= wrap;
  if (frame >= out.frames()) return;
  // Constant-power pan.
  double angle = (pan + 1) * kPi / 4;
  // Pan -1 gives angle 0, all left; pan 0 gives about 0.707 on each side; pan 1 is all right.
  out.samples[frame * 2] += float(value * std::cos(angle));
  out.samples[frame * 2 + 1] += float(value * std::sin(angle));
}

}  // namespace

double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

double Envelope::at(double t, double length) const {
  if (t < 0) return 0;
  // The strict comparisons also cover a zero attack or decay: that stage is skipped, so nothing is
  // divided by zero.
  auto held = [&](double time) {
    if (time < attack) return time / attack;
    double d = time - attack;
    if (d < decay) return 1 - (1 - sustain) * (d / decay);
    return sustain;
  };
  if (t <= length) return held(t);
  // The release starts from the level at note-off, even in mid-attack: a pad held 0.175 s of its
  // 0.35 s attack fades from 0.5, without a jump.
  double r = t - length;
  if (r >= release) return 0;
  // Exponential-looking release from the level reached at note-off.
  return held(length) * std::pow(1 - r / release, 2);
}

void renderNote(Buffer& out, const Note& n, size_t wrapFrames) {
  const double f = midiToHz(n.pitch);
  Envelope env;
  double ring = 0;  // extra exponential decay per second, for struck voices
  switch (n.voice) {
    case Voice::Marimba:
      env = {0.003, 0.05, 0.85, 0.25};
      ring = 5.5;
      break;
    case Voice::Bell:
      env = {0.002, 0.05, 0.9, 0.9};
      ring = 2.2;
      break;
    case Voice::MusicBox:
      env = {0.002, 0.04, 0.8, 0.5};
      ring = 3.5;
      break;
    case Voice::Pluck:
      env = {0.004, 0.08, 0.6, 0.2};
      ring = 4.0;
      break;
    // With ring left at 0, a pad stays at its sustain level for as long as it is held.
    case Voice::Pad:
      env = {0.35, 0.4, 0.75, 0.8};
      break;
    case Voice::Bass:
      env = {0.006, 0.15, 0.7, 0.12};
      ring = 1.5;
      break;
  }
  const double total = env.duration(n.length);
  // The start must not be negative, because the cast to an unsigned type would turn it into a huge
  // frame index.
  const size_t start = size_t(std::llround(n.start * kSampleRate));
  const size_t count = size_t(total * kSampleRate);
  double lp = 0;  // filter state of the pluck
  for (size_t i = 0; i < count; ++i) {
    const double t = double(i) / kSampleRate;
    // Phase runs in cycles from the note's own start, so a factor of 4 below means four times the
    // pitch, two octaves up.
    const double ph = f * t;
    double v = 0;
    switch (n.voice) {
      case Voice::Marimba:
        v = std::sin(kTwoPi * ph) + 0.35 * std::sin(kTwoPi * ph * 4) * std::exp(-t * 30) +
            0.15 * std::sin(kTwoPi * ph * 10) * std::exp(-t * 60);
        break;
      case Voice::Bell:
        v = std::sin(kTwoPi * ph) + 0.5 * std::sin(kTwoPi * ph * 2.76) * std::exp(-t * 3) +
            0.25 * std::sin(kTwoPi * ph * 5.4) * std::exp(-t * 6) +
            0.12 * std::sin(kTwoPi * ph * 8.93) * std::exp(-t * 10);
        break;
      case Voice::MusicBox:
        v = std::sin(kTwoPi * ph) + 0.3 * std::sin(kTwoPi * ph * 3) * std::exp(-t * 8) +
            0.2 * std::sin(kTwoPi * ph * 6.02) * std::exp(-t * 14);
        break;
      case Voice::Pluck: {
        double raw = triangle(ph) + 0.3 * std::sin(kTwoPi * ph * 2);
        // The filter coefficient falls from 0.68 at the strike towards 0.08, so the pluck starts
        // bright and quickly turns dull.
        double k = std::min(1.0, 0.08 + 0.6 * std::exp(-t * 12));
        lp += k * (raw - lp);
        v = lp;
        break;
      }
      case Voice::Pad:
        // The two triangles sit 0.3% above and below the pitch; at 440 Hz they are 2.64 Hz apart,
        // which is heard as a slow beating.
        v = 0.5 * triangle(ph * 1.003) + 0.5 * triangle(ph * 0.997) +
            0.25 * std::sin(kTwoPi * ph * 2.001);
        break;
      case Voice::Bass:
        v = std::sin(kTwoPi * ph) + 0.25 * std::sin(kTwoPi * ph * 2);
        break;
    }
    double amp = env.at(t, n.length) * n.gain;
    // This decay counts from the strike, not from note-off, and multiplies the envelope: a marimba
    // note is down to about 6% after half a second.
    if (ring > 0) amp *= std::exp(-t * ring);
    add(out, start + i, v * amp, n.pan, wrapFrames);
  }
}

void renderDrum(Buffer& out, Drum drum, double start, double gain, uint64_t seed,
                size_t wrapFrames) {
  draw::Random rng(seed);
  const size_t first = size_t(std::llround(start * kSampleRate));
  const double length = drum == Drum::Kick ? 0.35 : (drum == Drum::Shaker ? 0.08 : 0.15);
  const size_t count = size_t(length * kSampleRate);
  double phase = 0, hp = 0, prev = 0, bp = 0;
  for (size_t i = 0; i < count; ++i) {
    const double t = double(i) / kSampleRate;
    double v = 0;
    if (drum == Drum::Kick) {
      double f = 50 + 90 * std::exp(-t * 30);
      // The pitch sweeps from 140 Hz towards 50 Hz, so phase is summed step by step; multiplying
      // the current frequency by t would bend the sweep wrongly.
      phase += f / kSampleRate;
      v = std::sin(kTwoPi * phase) * std::exp(-t * 9);
    } else {
      double noise = rng.range(-1, 1);
      // High-pass the noise for the shaker, band it for the snap.
      hp = 0.92 * (hp + noise - prev);
      prev = noise;
      if (drum == Drum::Shaker) {
        // The 10 ms rise and the decay both equal 1 where they meet, so there is no step between
        // them.
        v = hp * (t < 0.01 ? t / 0.01 : std::exp(-(t - 0.01) * 45)) * 0.6;
      } else {
        bp += 0.35 * (hp - bp);
        v = bp * std::exp(-t * 30) + 0.3 * std::sin(kTwoPi * 1800 * t) * std::exp(-t * 60);
      }
    }
    add(out, first + i, v * gain, 0, wrapFrames);
  }
}

namespace {

struct Comb {
  std::vector<float> line;
  size_t pos = 0;
  float store = 0;
  float process(float in, float feedback, float damp) {
    // The old sample is read before its slot is overwritten, which makes the delay exactly the
    // line's length. The line must not be empty.
    float out = line[pos];
    // Smoothing the fed-back signal makes high frequencies die away sooner than low ones with each
    // trip round the line.
    store = out * (1 - damp) + store * damp;
    line[pos] = in + store * feedback;
    pos = (pos + 1) % line.size();
    return out;
  }
};

struct AllPass {
  std::vector<float> line;
  size_t pos = 0;
  float process(float in) {
    float buffered = line[pos];
    float out = -in + buffered;
    line[pos] = in + buffered * 0.5f;
    pos = (pos + 1) % line.size();
    return out;
  }
};

}  // namespace

void reverb(Buffer& buffer, double wet, double roomSize, bool loop) {
  const size_t combLengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  const size_t allLengths[] = {556, 441, 341, 225};
  for (int ch = 0; ch < 2; ++ch) {
    std::vector<Comb> combs;
    std::vector<AllPass> alls;
    const size_t spread = ch ? 23 : 0;  // slightly different lines per side for width
    for (size_t l : combLengths) combs.push_back({std::vector<float>(l + spread, 0.f)});
    for (size_t l : allLengths) alls.push_back({std::vector<float>(l + spread, 0.f)});
    // A room size of 0 to 1 maps to a feedback of 0.7 to 0.98. It has to stay below 1, or the
    // echoes would grow instead of fading.
    const float feedback = float(0.7 + 0.28 * roomSize), damp = 0.3f;
    const size_t n = buffer.frames();
    std::vector<float> dry(n);
    for (size_t i = 0; i < n; ++i) dry[i] = buffer.samples[i * 2 + size_t(ch)];
    // The delay lines live outside this loop, so the second pass starts with the first one's tail
    // still in them. Without looping, only the pass that writes is run.
    for (int pass = loop ? 0 : 1; pass < 2; ++pass) {
      for (size_t i = 0; i < n; ++i) {
        float in = dry[i] * 0.015f;
        float acc = 0;
        for (auto& c : combs) acc += c.process(in, feedback, damp);
        for (auto& a : alls) acc = a.process(acc);
        if (pass == 1) buffer.samples[i * 2 + size_t(ch)] = float(dry[i] + wet * acc);
      }
    }
  }
}

void lowPass(Buffer& buffer, double cutoffHz) {
  // The coefficient follows from the cutoff: 1000 Hz gives about 0.13, and a higher cutoff moves
  // it towards 1, which lets more through.
  const double k = 1 - std::exp(-kTwoPi * cutoffHz / kSampleRate);
  double state[2] = {0, 0};
  for (size_t i = 0; i < buffer.frames(); ++i) {
    for (int ch = 0; ch < 2; ++ch) {
      float& s = buffer.samples[i * 2 + size_t(ch)];
      state[ch] += k * (s - state[ch]);
      s = float(state[ch]);
    }
  }
}

void normalize(Buffer& buffer, double peak) {
  float max = 0;
  for (float s : buffer.samples) max = std::max(max, std::abs(s));
  // A silent or empty buffer is left alone, since the gain would divide by zero.
  if (max <= 0) return;
  // One gain serves both channels, keeping the stereo balance; it also raises quiet buffers.
  const float g = float(peak / max);
  for (float& s : buffer.samples) s *= g;
}

void fadeEdges(Buffer& buffer, double inSeconds, double outSeconds) {
  const size_t n = buffer.frames();
  // Clamping to the buffer's length keeps a fade longer than the sound within bounds.
  const size_t fin = std::min(n, size_t(inSeconds * kSampleRate));
  const size_t fout = std::min(n, size_t(outSeconds * kSampleRate));
  for (size_t i = 0; i < fin; ++i) {
    float g = float(i) / float(fin);
    buffer.samples[i * 2] *= g;
    buffer.samples[i * 2 + 1] *= g;
  }
  for (size_t i = 0; i < fout; ++i) {
    float g = float(i) / float(fout);
    // Counting back from the end gives the very last frame a gain of 0.
    buffer.samples[(n - 1 - i) * 2] *= g;
    buffer.samples[(n - 1 - i) * 2 + 1] *= g;
  }
}

}  // namespace assetgen::sound
