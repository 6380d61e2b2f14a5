#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A small synthesiser for the game's music and effects: a few instrument voices, an envelope,
// filters and a reverb, all deterministic (noise comes from a seeded generator).
namespace assetgen::sound {

inline constexpr int kSampleRate = 44100;

// Stereo float samples, interleaved (left, right).
struct Buffer {
  std::vector<float> samples;
  size_t frames() const { return samples.size() / 2; }
  void resize(size_t frames) { samples.assign(frames * 2, 0.f); }
};

double midiToHz(double note);

// Attack-decay-sustain-release, in seconds; `length` is how long the note is held.
struct Envelope {
  double attack = 0.005;
  double decay = 0.2;
  double sustain = 0.0;
  double release = 0.1;
  double at(double t, double length) const;
  double duration(double length) const { return length + release; }
};

enum class Voice {
  Marimba,   // warm mallet: sine with a quickly fading overtone
  Bell,      // glockenspiel: inharmonic partials, long ring
  MusicBox,  // bright pluck with a high partial
  Pluck,     // soft guitar-like pluck (filtered triangle)
  Pad,       // slow detuned triangles, for held chords
  Bass,      // round sine bass with a touch of second harmonic
};

struct Note {
  double start = 0;   // seconds
  double length = 0;  // held for, seconds
  double pitch = 60;  // MIDI note number
  double gain = 0.5;
  double pan = 0;  // -1 left … +1 right
  Voice voice = Voice::Marimba;
};

// Adds the note into `out`. With `wrapFrames` > 0, samples past the end wrap to the start, so a
// loop that is played again continues the ringing of its last notes instead of cutting them.
void renderNote(Buffer& out, const Note& note, size_t wrapFrames = 0);

enum class Drum { Kick, Shaker, Snap };
void renderDrum(Buffer& out, Drum drum, double start, double gain, uint64_t seed,
                size_t wrapFrames = 0);

// A Schroeder reverb applied in place. With `loop`, the buffer is treated as a loop: it is
// processed twice and the second pass kept, so the reverb tail of the end sounds at the start.
void reverb(Buffer& buffer, double wet, double roomSize, bool loop);
// One-pole low-pass on both channels.
void lowPass(Buffer& buffer, double cutoffHz);
// Scales so the loudest sample peaks at `peak` (0..1).
void normalize(Buffer& buffer, double peak);
// Fades the first and last `seconds` (a short fade removes any step at the file's ends).
void fadeEdges(Buffer& buffer, double inSeconds, double outSeconds);

}  // namespace assetgen::sound
