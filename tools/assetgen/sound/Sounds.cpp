#include "tools/assetgen/sound/Sounds.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "tools/assetgen/draw/Random.h"
#include "tools/assetgen/sound/Mp3.h"
#include "tools/assetgen/util/Files.h"
#include "tools/assetgen/util/Log.h"
#include "tools/assetgen/util/Parallel.h"

namespace assetgen::sound {

namespace {

constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};

// A scale step (0 = the key's root, 7 = an octave up) as a MIDI note.
double stepToMidi(int root, int step) {
  int octave = int(std::floor(step / 7.0));
  int idx = step - octave * 7;
  return root + 12 * octave + kMajor[idx];
}

// One section: its chords (one per bar, as the scale step of the chord's root), the lead's
// voice and the seed of its melody. A section played twice sounds the same both times.
struct Section {
  const char* name;
  std::vector<int> chords;
  Voice lead = Voice::Marimba;
  uint64_t seed = 1;
  bool counter = false;  // a second voice in half notes under the lead
  Voice counterVoice = Voice::Pluck;
  bool fullDrums = true;
};

struct Song {
  double bpm = 110;
  int root = 60;  // MIDI note of the key's root (the bass plays an octave down)
  std::vector<Section> form;
  Voice arpeggio = Voice::Pluck;
  bool drums = false;
  uint64_t seed = 1;
  double leadGain = 0.32;
};

// Rhythms of one bar in eighth notes (they add up to 8).
const std::vector<std::vector<int>> kRhythms = {
    {2, 1, 1, 2, 2}, {1, 1, 2, 1, 1, 2}, {3, 1, 2, 2}, {2, 2, 1, 1, 2}, {2, 1, 1, 1, 1, 2}};
const std::vector<std::vector<int>> kCadences = {{4, 4}, {2, 6}, {2, 2, 4}};

bool isChordTone(int step, int chord) {
  int d = ((step - chord) % 7 + 7) % 7;
  return d == 0 || d == 2 || d == 4;
}

// Pentatonic steps (no 4th and 7th degree) keep passing notes consonant over every chord.
bool isPentatonic(int step) {
  int d = ((step % 7) + 7) % 7;
  return d != 3 && d != 6;
}

int nearestChordTone(int from, int chord, int lo, int hi) {
  for (int d = 0; d < 7; ++d) {
    for (int s : {from + d, from - d}) {
      if (s >= lo && s <= hi && isChordTone(s, chord)) return s;
    }
  }
  return from;
}

// Melody: four-bar phrases. The first bar's rhythm and contour form the motif; the third bar
// repeats it on its own chord; the fourth bar closes on a chord tone with long notes. Times are
// from the section's start.
std::vector<Note> melody(const Song& song, const Section& section, double barSeconds) {
  draw::Random rng(section.seed);
  std::vector<Note> notes;
  const int lo = 4, hi = 13;
  const double eighth = barSeconds / 8;
  int prev = 7;
  std::vector<int> motifRhythm, motifContour;
  for (size_t bar = 0; bar < section.chords.size(); ++bar) {
    const int chord = section.chords[bar];
    const int inPhrase = int(bar % 4);
    std::vector<int> rhythm;
    std::vector<int> contour;
    if (inPhrase == 3) {
      rhythm = kCadences[size_t(rng.between(0, int(kCadences.size()) - 1))];
    } else if (inPhrase == 2 && !motifRhythm.empty()) {
      rhythm = motifRhythm;
      contour = motifContour;
    } else {
      rhythm = kRhythms[size_t(rng.between(0, int(kRhythms.size()) - 1))];
    }
    int slot = 0;
    std::vector<int> steps;
    for (size_t k = 0; k < rhythm.size(); ++k) {
      int step;
      if (!contour.empty() && k < contour.size()) {
        step = (k == 0) ? nearestChordTone(prev, chord, lo, hi) : steps.back() + contour[k];
        step = std::clamp(step, lo, hi);
      } else if (slot % 2 == 0) {
        // Strong beats: a chord tone near the last note, sometimes a leap of a third.
        int target = prev + rng.between(-2, 2);
        step = nearestChordTone(std::clamp(target, lo, hi), chord, lo, hi);
      } else {
        // Weak beats: a step up or down on the pentatonic scale.
        int dir = rng.chance(0.5) ? 1 : -1;
        step = prev + dir;
        if (!isPentatonic(step)) step += dir;
        step = std::clamp(step, lo, hi);
      }
      if (inPhrase == 3 && k + 1 == rhythm.size()) step = nearestChordTone(step, chord, lo, hi);
      steps.push_back(step);
      double start = bar * barSeconds + slot * eighth;
      double length = rhythm[k] * eighth * 0.9;
      // Accent the first beat, lean on the cadence.
      double gain = song.leadGain * (slot == 0 ? 1.0 : 0.8) * (inPhrase == 3 ? 1.05 : 1.0);
      notes.push_back({start, length, stepToMidi(song.root + 12, step), gain, 0.15, section.lead});
      prev = step;
      slot += rhythm[k];
    }
    if (inPhrase == 0) {
      motifRhythm = rhythm;
      motifContour.assign(steps.size(), 0);
      for (size_t k = 1; k < steps.size(); ++k) motifContour[k] = steps[k] - steps[k - 1];
    }
  }
  return notes;
}

// The answering voice: half notes on chord tones in the octave under the lead, each moving to
// the nearest tone of its chord, leaning on the third of each bar's second half.
std::vector<Note> counterMelody(const Song& song, const Section& section, double barSeconds) {
  std::vector<Note> notes;
  int prev = 2;
  for (size_t bar = 0; bar < section.chords.size(); ++bar) {
    const int chord = section.chords[bar];
    for (int half = 0; half < 2; ++half) {
      const int target = half == 0 ? prev : chord + 2;
      const int step = nearestChordTone(target, chord, 0, 9);
      notes.push_back({bar * barSeconds + half * barSeconds / 2, barSeconds / 2 * 0.92,
                       stepToMidi(song.root, step), 0.16, -0.25, section.counterVoice});
      prev = step;
    }
  }
  return notes;
}

size_t barsOf(const Song& song) {
  size_t bars = 0;
  for (const auto& s : song.form) bars += s.chords.size();
  return bars;
}

Buffer renderSong(const Song& song) {
  const double barSeconds = 4 * 60.0 / song.bpm;
  const double total = barSeconds * double(barsOf(song));
  Buffer out;
  const size_t frames = size_t(std::llround(total * kSampleRate));
  out.resize(frames);
  const double beat = barSeconds / 4;
  size_t bar = 0;
  for (const Section& section : song.form) {
    const double sectionStart = double(bar) * barSeconds;
    for (size_t inSection = 0; inSection < section.chords.size(); ++inSection, ++bar) {
      const int c = section.chords[inSection];
      const double t0 = double(bar) * barSeconds;
      // Held chord an octave under the melody.
      for (int k : {0, 2, 4}) {
        renderNote(out,
                   {t0, barSeconds * 0.95, stepToMidi(song.root, c + k), 0.06, -0.3 + 0.3 * k / 2,
                    Voice::Pad},
                   frames);
      }
      // Rolling arpeggio in eighths; lighter while a counter-melody plays.
      const int pattern[8] = {0, 2, 4, 7, 4, 2, 4, 2};
      const double arpGain = section.counter ? 0.7 : 1.0;
      for (int e = 0; e < 8; ++e) {
        renderNote(out,
                   {t0 + e * beat / 2, beat * 0.45, stepToMidi(song.root, c + pattern[e]),
                    (e % 2 ? 0.05 : 0.07) * arpGain, e % 2 ? 0.35 : -0.35, song.arpeggio},
                   frames);
      }
      // Bass on beats one and three: root, then root or fifth.
      renderNote(out, {t0, beat * 1.8, stepToMidi(song.root - 12, c), 0.3, 0, Voice::Bass}, frames);
      int second = (bar % 2) ? c + 4 : c;
      renderNote(
          out,
          {t0 + 2 * beat, beat * 1.8, stepToMidi(song.root - 12, second), 0.26, 0, Voice::Bass},
          frames);
      if (song.drums) {
        for (int b = 0; b < 4; ++b) {
          if (b % 2 == 0 && (section.fullDrums || b == 0)) {
            renderDrum(out, Drum::Kick, t0 + b * beat, 0.35, song.seed + bar * 16 + size_t(b),
                       frames);
          }
          if (b % 2 == 1) {
            renderDrum(out, Drum::Snap, t0 + b * beat, section.fullDrums ? 0.12 : 0.08,
                       song.seed + bar * 16 + 4 + size_t(b), frames);
          }
          renderDrum(out, Drum::Shaker, t0 + b * beat + beat / 2, 0.1,
                     song.seed + bar * 16 + 8 + size_t(b), frames);
        }
      } else {
        renderDrum(out, Drum::Shaker, t0 + 1 * beat, 0.05, song.seed + bar * 4, frames);
        renderDrum(out, Drum::Shaker, t0 + 3 * beat, 0.05, song.seed + bar * 4 + 1, frames);
      }
    }
    for (Note n : melody(song, section, barSeconds)) {
      n.start += sectionStart;
      renderNote(out, n, frames);
    }
    if (section.counter) {
      for (Note n : counterMelody(song, section, barSeconds)) {
        n.start += sectionStart;
        renderNote(out, n, frames);
      }
    }
  }
  reverb(out, 0.25, 0.6, /*loop=*/true);
  normalize(out, 0.85);
  return out;
}

Buffer effectBuffer(double seconds) {
  Buffer b;
  b.resize(size_t(seconds * kSampleRate));
  return b;
}

}  // namespace

namespace {

// Each piece is an A part, a varied A that turns home, and a B part in other chords with its
// own lead over a counter-melody; the form runs past 90 s before it comes round again.
Song songFor(Music piece) {
  Song song;
  if (piece == Music::Main) {
    // D major, bright and bouncy: A A2 B B2 A A2, 48 bars at 116 bpm (about 99 s).
    song.bpm = 116;
    song.root = 62;
    const Section a{"A", {0, 4, 5, 3, 0, 4, 3, 4}, Voice::Marimba, 101};
    const Section a2{"A2", {0, 4, 5, 3, 1, 4, 0, 4}, Voice::Marimba, 101};
    const Section b{"B", {3, 0, 3, 4, 5, 3, 1, 4}, Voice::Bell, 707, true, Voice::Pluck, false};
    const Section b2{"B2", {5, 3, 0, 4, 5, 3, 1, 4}, Voice::Bell, 709, true, Voice::Pluck, false};
    song.form = {a, a2, b, b2, a, a2};
    song.arpeggio = Voice::Pluck;
    song.drums = true;
    song.seed = 101;
  } else {
    // G major, slower and dreamy under a music box: A A2 B B2 A2, 40 bars at 90 bpm (about
    // 107 s).
    song.bpm = 90;
    song.root = 55;
    const Section a{"A", {0, 2, 3, 4, 5, 3, 0, 4}, Voice::MusicBox, 303};
    const Section a2{"A2", {0, 2, 3, 4, 1, 4, 0, 4}, Voice::MusicBox, 303};
    const Section b{"B", {3, 0, 1, 4, 0, 5, 3, 4}, Voice::Bell, 505, true, Voice::Marimba};
    const Section b2{"B2", {5, 1, 3, 4, 3, 0, 1, 4}, Voice::Bell, 507, true, Voice::Marimba};
    song.form = {a, a2, b, b2, a2};
    song.arpeggio = Voice::Marimba;
    song.drums = false;
    song.seed = 303;
    song.leadGain = 0.3;
  }
  return song;
}

}  // namespace

double MusicForm::seconds() const {
  int bars = 0;
  for (const auto& s : sections) bars += s.bars;
  return bars * 4 * 60.0 / bpm;
}

MusicForm musicForm(Music piece) {
  const Song song = songFor(piece);
  MusicForm form{song.bpm, {}};
  for (const auto& s : song.form)
    form.sections.push_back({s.name, int(s.chords.size()), s.lead, s.counter});
  return form;
}

Buffer composeMusic(Music piece) {
  Buffer out = renderSong(songFor(piece));
  // A few milliseconds at each end: whatever a player does at the join, no step can click.
  fadeEdges(out, 0.004, 0.004);
  return out;
}

Buffer synthesizeEffect(Effect effect) {
  constexpr double kTwoPi = 6.283185307179586;
  switch (effect) {
    case Effect::Click: {
      // A bright, short "pop": a falling sine with a tiny noise tick at its start.
      Buffer b = effectBuffer(0.12);
      draw::Random rng(1);
      double phase = 0;
      for (size_t i = 0; i < b.frames(); ++i) {
        double t = double(i) / kSampleRate;
        phase += (900 + 700 * std::exp(-t * 80)) / kSampleRate;
        double v = std::sin(kTwoPi * phase) * std::exp(-t * 45) * std::min(1.0, t / 0.001);
        if (t < 0.003) v += rng.range(-0.3, 0.3) * (1 - t / 0.003);
        b.samples[i * 2] = b.samples[i * 2 + 1] = float(v);
      }
      normalize(b, 0.7);
      fadeEdges(b, 0, 0.01);
      return b;
    }
    case Effect::TileDrop: {
      // A wooden "tock": two damped partials over a soft low thud.
      Buffer b = effectBuffer(0.3);
      draw::Random rng(8);
      double lp = 0;
      for (size_t i = 0; i < b.frames(); ++i) {
        double t = double(i) / kSampleRate;
        double v = 0.8 * std::sin(kTwoPi * 540 * t) * std::exp(-t * 28) +
                   0.35 * std::sin(kTwoPi * 1380 * t) * std::exp(-t * 55) +
                   0.6 * std::sin(kTwoPi * 170 * t) * std::exp(-t * 20);
        lp += 0.2 * (rng.range(-1, 1) - lp);
        if (t < 0.008) v += lp * 1.5 * (1 - t / 0.008);
        v *= std::min(1.0, t / 0.0008);
        b.samples[i * 2] = b.samples[i * 2 + 1] = float(v);
      }
      normalize(b, 0.75);
      fadeEdges(b, 0, 0.02);
      return b;
    }
    case Effect::Stamp: {
      // A rubber stamp coming down: a thump whose body sits where a phone's speaker still
      // plays (it falls from about 230 to 130 Hz, with its octave for weight), a papery slap
      // and a short room.
      Buffer b = effectBuffer(0.7);
      draw::Random rng(9);
      double phase = 0, bp = 0, hp = 0, prev = 0;
      for (size_t i = 0; i < b.frames(); ++i) {
        double t = double(i) / kSampleRate;
        phase += (130 + 100 * std::exp(-t * 22)) / kSampleRate;
        double v =
            (std::sin(kTwoPi * phase) + 0.3 * std::sin(2 * kTwoPi * phase)) * std::exp(-t * 9);
        double n = rng.range(-1, 1);
        hp = 0.9 * (hp + n - prev);
        prev = n;
        bp += 0.3 * (hp - bp);
        if (t < 0.08) v += bp * 1.2 * std::exp(-t * 50);
        v *= std::min(1.0, t / 0.001);
        b.samples[i * 2] = b.samples[i * 2 + 1] = float(v);
      }
      reverb(b, 0.2, 0.3, false);
      normalize(b, 0.85);
      fadeEdges(b, 0, 0.05);
      return b;
    }
    case Effect::Solved:
    default: {
      // A little fanfare: a rising arpeggio on bells and marimba, a held chord, sparkles.
      Buffer b = effectBuffer(2.6);
      const double root = 72;  // C5
      const double arp[] = {0, 4, 7, 12};
      for (int i = 0; i < 4; ++i) {
        renderNote(b, {i * 0.11, 0.3, root + arp[i], 0.4, -0.3 + 0.2 * i, Voice::Bell});
        renderNote(b, {i * 0.11, 0.25, root + arp[i] - 12, 0.3, 0.2, Voice::Marimba});
      }
      for (double n : {0.0, 4.0, 7.0}) {
        renderNote(b, {0.5, 1.2, root + n, 0.25, 0, Voice::Bell});
        renderNote(b, {0.5, 1.2, root + n - 12, 0.12, 0, Voice::Pad});
      }
      draw::Random rng(10);
      const double sparkle[] = {19, 24, 26, 28, 31, 33, 36};
      for (int i = 0; i < 9; ++i) {
        renderNote(b, {0.55 + i * 0.12, 0.15, root + sparkle[size_t(rng.between(0, 6))], 0.12,
                       rng.range(-0.8, 0.8), Voice::MusicBox});
      }
      reverb(b, 0.35, 0.7, false);
      normalize(b, 0.85);
      fadeEdges(b, 0, 0.3);
      return b;
    }
  }
}

bool generateSounds(const std::filesystem::path& root) {
  struct Job {
    const char* file;
    bool music;
    Music piece;
    Effect effect;
  };
  const Job jobs[] = {
      {"sounds/bgm_01.mp3", true, Music::Main, Effect::Click},
      {"sounds/bgm_03.mp3", true, Music::Game, Effect::Click},
      {"sounds/effect_01.mp3", false, Music::Main, Effect::Click},
      {"sounds/effect_08.mp3", false, Music::Main, Effect::TileDrop},
      {"sounds/effect_09.mp3", false, Music::Main, Effect::Stamp},
      {"sounds/effect_10.mp3", false, Music::Main, Effect::Solved},
  };
  std::atomic<bool> ok{true};
  parallelFor(std::size(jobs), [&](size_t i) {
    const Job& j = jobs[i];
    Buffer pcm = j.music ? composeMusic(j.piece) : synthesizeEffect(j.effect);
    auto mp3 = encodeMp3(pcm, !j.music, j.music ? 128 : 96);
    if (mp3.empty() || !writeFile(root / j.file, mp3)) {
      failure("sound %s: encoding or writing failed", j.file);
      ok = false;
      return;
    }
    progress("sound %s: %.1f s, %zu bytes", j.file, double(pcm.frames()) / kSampleRate, mp3.size());
  });
  return ok;
}

}  // namespace assetgen::sound
